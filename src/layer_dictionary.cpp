#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "godot/godot.h"
#include "godot/pool_byte_array.h"
#include "godot/pool_string_array.h"
#include "godot/vector2.h"
#include "stratafold.h"

namespace godot {

namespace {

// The engine's image format numbers.
constexpr int IMAGE_FORMAT_RGBA8 = 5;
constexpr int IMAGE_FORMAT_RGBAF = 11;
// What an unsupported colour space is handed on as.
constexpr int32_t FALLBACK_PIXEL_SIZE = 4;

// 32-bit arithmetic that wraps instead of overflowing.
uint32_t wrapping_difference(int32_t high, int32_t low) {
    return static_cast<uint32_t>(high) - static_cast<uint32_t>(low);
}

int32_t wrapping_sum(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

void add_pixels(Dictionary& dictionary, const kra::ExportedLayer& layer, uint32_t width,
                uint32_t height) {
    int format = IMAGE_FORMAT_RGBA8;
    int32_t pixel_size = layer.pixel_size;
    bool supported = true;
    switch (layer.color_space) {
        case kra::RGBA:
            break;
        case kra::RGBAF32:
            format = IMAGE_FORMAT_RGBAF;
            break;
        default:
            Godot::print(String("Error: Importing an image with the '") +
                         kra::get_color_space_name(layer.color_space).c_str() +
                         "' color space is not supported by Godot!");
            pixel_size = FALLBACK_PIXEL_SIZE;
            supported = false;
            break;
    }
    dictionary["format"] = format;

    // Engine arrays are indexed by signed 32-bit numbers: a layer whose
    // bytes do not fit is reported and handed on without pixels.
    const uint64_t byte_count =
        pixel_size > 0 ? uint64_t{width} * uint64_t{height} * static_cast<uint64_t>(pixel_size) : 0;
    PoolByteArray data;
    if (byte_count > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        Godot::print(String("Error: The layer '") + layer.name.c_str() +
                     "' is too large for a Godot image");
        dictionary["data"] = data;
        return;
    }
    const auto size = static_cast<std::size_t>(byte_count);
    data.resize(static_cast<int>(size));
    if (size > 0 && data.size() != static_cast<int>(size)) {
        // The engine's resize reports nothing; an array it could not grow
        // has no room to write into.
        Godot::print(String("Error: No memory for the pixels of layer '") + layer.name.c_str() + "'");
        dictionary["data"] = PoolByteArray();
        return;
    }
    if (size == 0) {
        dictionary["data"] = data;
        return;
    }
    // The engine's resize leaves new bytes as the heap had them. An
    // unsupported colour space, and a record whose pixels could not be
    // composed (shorter than its bounds), get transparent black there
    // instead, so no stale memory reaches a script.
    const PoolByteArray::Write lock = data.write();
    const std::size_t copied = supported ? std::min(size, layer.data.size()) : 0;
    if (copied > 0) {
        std::memcpy(lock.ptr(), layer.data.data(), copied);
    }
    std::memset(lock.ptr() + copied, 0, size - copied);
    dictionary["data"] = data;
}

void add_children(Dictionary& dictionary, const kra::ExportedLayer& layer) {
    PoolStringArray child_uuids;
    for (const std::string& uuid : layer.child_uuids) {
        child_uuids.push_back(String(uuid.c_str()));
    }
    dictionary["child_uuids"] = child_uuids;
}

}  // namespace

Dictionary Stratafold::_get_layer_data(const std::unique_ptr<kra::ExportedLayer>& layer) {
    const kra::ExportedLayer& record = *layer;
    const uint32_t width = wrapping_difference(record.right, record.left);
    const uint32_t height = wrapping_difference(record.bottom, record.top);
    const Vector2 position{static_cast<float>(wrapping_sum(record.x, record.left)),
                           static_cast<float>(wrapping_sum(record.y, record.top))};

    Dictionary dictionary;
    dictionary["name"] = String(record.name.c_str());
    dictionary["width"] = width;
    dictionary["height"] = height;
    dictionary["position"] = position;
    dictionary["opacity"] = static_cast<int>(record.opacity);
    dictionary["visible"] = record.visible;
    dictionary["type"] = static_cast<int>(record.type);
    if (record.type == kra::PAINT_LAYER) {
        add_pixels(dictionary, record, width, height);
    } else if (record.type == kra::GROUP_LAYER) {
        add_children(dictionary, record);
    }
    return dictionary;
}

}  // namespace godot
