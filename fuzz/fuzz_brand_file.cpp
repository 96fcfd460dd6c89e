// The packaged brand file, read as start-up reads it, and its colour texts.

#include "fuzz_support.h"

#include "brand/brand.h"

// Tries the same bytes twice, first as a single colour text and then as a whole brand file, so one
// input reaches both parsers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QColor fallback = Brand::defaultPrimaryColor();
    fuzz::require(Brand::parseHexColor(QString::fromUtf8(bytes), fallback).isValid(), "an invalid colour");
    try {
        const BrandRegistry registry = BrandRegistry::parse(bytes);
        const Brand brand = registry.resolve();
        fuzz::require(brand.primaryColor.isValid() && brand.accentColor.isValid() && brand.darkColor.isValid(),
                      "a brand with an invalid colour");
    } catch (const BrandError &error) {
        // Refusing the bytes is a normal outcome as long as the error carries a text; any other
        // exception type escapes and ends the run.
        fuzz::require(!error.message().isEmpty(), "a brand error without a message");
    }
    return 0;
}
