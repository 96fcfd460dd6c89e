// The floor plan as the terminal reads it: the "tables" of an object answer, or a bare list.

#include "fuzz_answers.h"

#include "data/haldor_repository.h"
#include "ui/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<Json> answer = fuzz::answerOf(fuzz::bytesOf(data, size));
    if (!answer)
        return 0;
    try {
        for (const TableInfo &table : HaldorRepository::tablesFromAnswer(*answer))
            (void)money(table.openTotal);
    } catch (const ApiTypeError &error) {
        fuzz::require(!error.message().isEmpty(), "a type error without a message");
    }
    return 0;
}
