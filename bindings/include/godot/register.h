#ifndef GODOT_BINDINGS_REGISTER_H
#define GODOT_BINDINGS_REGISTER_H

// Registration of a script class and the wrappers through which the engine
// calls its members. A class T registers with register_class<T>() and
// provides `static constexpr const char* class_name`, a default
// constructor, `void _init()` and `static void _register_methods()`.
//
// The wrappers are where engine calls enter C++: none of them lets an
// exception through, and none reads an argument that the engine did not
// pass.

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>

#include "godot/api.h"
#include "godot/godot.h"
#include "godot/reference.h"
#include "godot/register_state.h"
#include "godot/string.h"
#include "godot/tag_db.h"
#include "godot/variant.h"

namespace godot {

namespace detail {

template <class T>
std::size_t type_tag_of() {
    return typeid(T).hash_code();
}

// Makes the script's argument into the member's parameter type by the
// engine's own conversion.
template <class A>
std::decay_t<A> argument_from(const godot_variant* engine_value) {
    return static_cast<std::decay_t<A>>(Variant(engine_value));
}

// Replaces the nil `result` with a copy of `value`.
inline void set_result(godot_variant* result, const Variant& value) {
    api->godot_variant_destroy(result);
    api->godot_variant_new_copy(result, value._raw());
}

template <class T>
void report_failure(const char* what) {
    Godot::print(String("Error: ") + T::class_name + ": " + what);
}

// Places `record` in a block from godot_alloc, which the engine releases
// with godot_free when it drops the registration. Null when the engine
// cannot allocate the block.
template <class Record>
void* engine_block(const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record> && std::is_trivially_destructible_v<Record>,
                  "the engine frees the block without running a destructor");
    void* block = api->godot_alloc(static_cast<int>(sizeof(Record)));
    if (block != nullptr) {
        ::new (block) Record(record);
    }
    return block;
}

}  // namespace detail

// A member function of one argument, in the method data block.
template <class T, class R, class A>
struct _WrappedMethod {
    R (T::*f)(A);

    void apply(godot_variant* result, T* instance, godot_variant** args) const {
        auto argument = detail::argument_from<A>(args[0]);
        if constexpr (std::is_void_v<R>) {
            (instance->*f)(argument);
        } else {
            R value = (instance->*f)(argument);
            detail::set_result(result, Variant(value));
        }
    }
};

template <class T, class R, class A>
GDCALLINGCONV godot_variant __wrapped_method(godot_object*, void* method_data, void* user_data,
                                             int num_args, godot_variant** args) {
    godot_variant result;
    api->godot_variant_new_nil(&result);
    if (user_data == nullptr) {
        detail::report_failure<T>("the object was not created");
        return result;
    }
    if (num_args < 1 || args == nullptr) {
        detail::report_failure<T>("a method was called without its argument");
        return result;
    }
    try {
        static_cast<const _WrappedMethod<T, R, A>*>(method_data)
            ->apply(&result, static_cast<T*>(user_data), args);
    } catch (...) {
        detail::report_failure<T>("a method call failed");
    }
    return result;
}

template <class T, class P>
struct _PropertySetFunc {
    void (T::*f)(P);

    static GDCALLINGCONV void _wrapped_setter(godot_object*, void* method_data, void* user_data,
                                              godot_variant* value) {
        if (user_data == nullptr || value == nullptr) {
            return;
        }
        try {
            auto setter = static_cast<const _PropertySetFunc*>(method_data)->f;
            (static_cast<T*>(user_data)->*setter)(detail::argument_from<P>(value));
        } catch (...) {
            detail::report_failure<T>("a property write failed");
        }
    }
};

template <class T, class P>
struct _PropertyGetFunc {
    P (T::*f)() const;

    static GDCALLINGCONV godot_variant _wrapped_getter(godot_object*, void* method_data,
                                                       void* user_data) {
        godot_variant result;
        api->godot_variant_new_nil(&result);
        if (user_data == nullptr) {
            return result;
        }
        try {
            auto getter = static_cast<const _PropertyGetFunc*>(method_data)->f;
            detail::set_result(&result, Variant((static_cast<T*>(user_data)->*getter)()));
        } catch (...) {
            detail::report_failure<T>("a property read failed");
        }
        return result;
    }
};

// The create function: a new instance on the library's heap, which the
// engine keeps as the instance's user data.
template <class T>
GDCALLINGCONV void* _godot_class_instance_func(godot_object* object, void*) {
    try {
        auto instance = std::make_unique<T>();
        instance->_owner = object;
        instance->_type_tag = detail::type_tag_of<T>();
        instance->_init();
        return instance.release();
    } catch (...) {
        detail::report_failure<T>("the object could not be created");
        return nullptr;
    }
}

// The destroy function: the engine calls it once, as it frees the object.
template <class T>
GDCALLINGCONV void _godot_class_destroy_func(godot_object*, void*, void* user_data) {
    std::unique_ptr<T> instance(static_cast<T*>(user_data));
}

template <class T, class R, class A>
void register_method(const char* name, R (T::*method)(A),
                     godot_method_rpc_mode rpc_mode = GODOT_METHOD_RPC_MODE_DISABLED) {
    void* block = detail::engine_block(_WrappedMethod<T, R, A>{method});
    if (block == nullptr) {
        detail::report_failure<T>("out of engine memory while registering a method");
        return;
    }
    godot_instance_method instance_method = {};
    instance_method.method = &__wrapped_method<T, R, A>;
    instance_method.method_data = block;
    instance_method.free_func = api->godot_free;
    godot_method_attributes attributes = {};
    attributes.rpc_type = rpc_mode;
    nativescript_api->godot_nativescript_register_method(_RegisterState::nativescript_handle,
                                                         T::class_name, name, attributes,
                                                         instance_method);
}

template <class T, class P>
void register_property(const char* name, void (T::*setter)(P), P (T::*getter)() const,
                       P default_value,
                       godot_method_rpc_mode rpc_mode = GODOT_METHOD_RPC_MODE_DISABLED,
                       godot_property_usage_flags usage = GODOT_PROPERTY_USAGE_DEFAULT,
                       godot_property_hint hint = GODOT_PROPERTY_HINT_NONE,
                       const String& hint_string = String("")) {
    const Variant default_variant(default_value);

    // The engine copies the attributes during the call; the default value
    // and the hint string stay ours and are released on return.
    godot_property_attributes attributes;
    std::memset(&attributes, 0, sizeof attributes);
    attributes.type = default_variant.get_type();
    std::memcpy(&attributes.default_value, default_variant._raw(), sizeof attributes.default_value);
    attributes.hint = hint;
    attributes.rset_type = rpc_mode;
    attributes.usage = usage;
    std::memcpy(&attributes.hint_string, hint_string._raw(), sizeof attributes.hint_string);

    void* set_block = detail::engine_block(_PropertySetFunc<T, P>{setter});
    void* get_block = detail::engine_block(_PropertyGetFunc<T, P>{getter});
    if (set_block == nullptr || get_block == nullptr) {
        api->godot_free(set_block);
        api->godot_free(get_block);
        detail::report_failure<T>("out of engine memory while registering a property");
        return;
    }
    godot_property_set_func set_func = {};
    set_func.set_func = &_PropertySetFunc<T, P>::_wrapped_setter;
    set_func.method_data = set_block;
    set_func.free_func = api->godot_free;
    godot_property_get_func get_func = {};
    get_func.get_func = &_PropertyGetFunc<T, P>::_wrapped_getter;
    get_func.method_data = get_block;
    get_func.free_func = api->godot_free;
    nativescript_api->godot_nativescript_register_property(_RegisterState::nativescript_handle,
                                                           T::class_name, name, &attributes,
                                                           set_func, get_func);
}

// Registers T as an ordinary (non-tool) script class derived from
// Reference, gives the engine its type tag and registers its members.
template <class T>
void register_class() {
    static_assert(std::is_base_of_v<Reference, T>, "script classes derive from Reference");
    if (!Godot::_ready()) {
        return;
    }
    const std::size_t type_tag = detail::type_tag_of<T>();
    _TagDB::register_type(type_tag, reinterpret_cast<std::size_t>(Reference::_detail_class_tag));

    godot_instance_create_func create = {};
    create.create_func = &_godot_class_instance_func<T>;
    godot_instance_destroy_func destroy = {};
    destroy.destroy_func = &_godot_class_destroy_func<T>;
    nativescript_api->godot_nativescript_register_class(_RegisterState::nativescript_handle,
                                                        T::class_name, Reference::class_name,
                                                        create, destroy);
    nativescript_1_1_api->godot_nativescript_set_type_tag(
        _RegisterState::nativescript_handle, T::class_name, reinterpret_cast<const void*>(type_tag));
    T::_register_methods();
}

}  // namespace godot

#endif
