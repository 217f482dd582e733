/*
 * Keeps a per-thread chain of running loads. Construction makes a scope current and destruction
 * brings back the outer one, so scopes must end in reverse order, on the thread that opened them.
 */
#include "load_scope.h"

#include <cstdio>

namespace kra {

namespace {

thread_local LoadScope* current = nullptr;

}  // namespace

LoadScope::LoadScope(void* archive) : archive_(archive), outer_(current)
{
    current = this;
}

LoadScope::~LoadScope()
{
    current = outer_;
}

LoadScope* LoadScope::of(void* archive)
{
    // Only the innermost scope is compared: while a nested load runs, the outer load's archive
    // gives null.
    return current && current->archive_ == archive ? current : nullptr;
}

int LoadScope::locate(const std::string& name)
{
    if (!index_) {
        index_ = std::make_unique<EntryIndex>(archive_);
    }
    return index_->locate(archive_, name);
}

bool LoadScope::take_layer()
{
    if (layers_ < MAX_LAYERS) {
        ++layers_;
        return true;
    }
    if (!layers_cut_) {
        layers_cut_ = true;
        std::printf("WARNING: The document has more than %zu layers, the rest are left out\n", MAX_LAYERS);
    }
    return false;
}

bool LoadScope::take_bytes(uint64_t bytes, const std::string& path)
{
    // bytes_ never exceeds the limit, so the subtraction cannot wrap, whereas bytes_ + bytes
    // could. With 2047 of 2048 MiB charged, a 2 MiB request fails, and a later 1 MiB one is
    // refused too.
    if (!bytes_spent_ && bytes <= MAX_LAYER_BYTES - bytes_) {
        bytes_ += bytes;
        return true;
    }
    if (!bytes_spent_) {
        bytes_spent_ = true;
        std::printf("WARNING: Layer data of the document passes %llu MiB, '%s' and the paint layers after "
                    "it are left without pixels\n",
                    static_cast<unsigned long long>(MAX_LAYER_BYTES >> 20), path.c_str());
    }
    return false;
}

}  // namespace kra
