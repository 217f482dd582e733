// Loads a KRA or KRZ file with the library's own dumps at verbosity 2 and
// prints a line for every layer it exports.
#include <cstdio>
#include <string>

#include "kra/kra.h"

namespace {

std::wstring widen(const char* utf8)
{
    // Plain ASCII and UTF-8 paths alike: decode the bytes into code points.
    std::wstring wide;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        unsigned cp = *p++;
        // The lead byte tells how many continuation bytes follow, and the mask then strips its
        // length bits. For C3 A9, `extra` is 1, C3 & 1F gives 3, and (3 << 6) | 29 gives E9.
        int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
        if (extra) {
            cp &= 0x3Fu >> extra;
        }
        // Stops at the first byte that is not a continuation byte. The closing NUL is one such
        // byte, so a cut-off sequence never reads past the end.
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra) {
            cp = (cp << 6) | (*p++ & 0x3Fu);
        }
        wide.push_back(static_cast<wchar_t>(cp));
    }
    return wide;
}

void print_layer(const kra::Document& document, const kra::ExportedLayer& layer, int depth)
{
    // Padding an empty string to depth * 2 columns makes the indent.
    std::printf("%*s%s '%s' at (%d, %d), opacity %d, %s", depth * 2, "",
                layer.type == kra::GROUP_LAYER ? "group" : "paint", layer.name.c_str(), layer.x,
                layer.y, layer.opacity, layer.visible ? "visible" : "hidden");
    if (layer.type == kra::PAINT_LAYER) {
        std::printf(", %d x %d pixels of %d bytes (%zu bytes)\n", layer.right - layer.left,
                    layer.bottom - layer.top, layer.pixel_size, layer.data.size());
        return;
    }
    std::printf("\n");
    for (const std::string& uuid : layer.child_uuids) {
        // Children are looked up by UUID in the document; the temporary record lives until the
        // recursive call returns.
        print_layer(document, *document.get_exported_layer_with_uuid(uuid), depth + 1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.kra\n", argv[0]);
        return 2;
    }
    // Has to be set before load() for the dumps made during loading to appear.
    kra::verbosity_level = 2;
    kra::Document document;
    // If the file cannot be opened, the new document stays empty and the count below is 0.
    document.load(widen(argv[1]));
    std::printf("\n%zu top-level layers:\n", document.layers.size());
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
        print_layer(document, *document.get_exported_layer_at(static_cast<int32_t>(i)), 1);
    }
    return 0;
}
