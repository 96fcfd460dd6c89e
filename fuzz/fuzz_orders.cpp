// The order list as the terminal reads it from either order endpoint, and the order times in it;
// each order is then shown the way the orders screen shows it.

#include "fuzz_answers.h"

#include "data/haldor_repository.h"
#include "ui/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    // The same bytes as an order time, as "transactionTime" would carry them.
    if (const auto time = HaldorRepository::parseTime(QString::fromUtf8(bytes)))
        fuzz::require(time->isValid(), "an order time that parsed to an invalid moment");

    const std::optional<Json> answer = fuzz::answerOf(bytes);
    if (!answer)
        return 0;
    try {
        for (const Json &element : JsonRead::list(*answer, "items")) {
            const OrderSummary order = HaldorRepository::orderFromJson(element);
            fuzz::require(order.time.isValid(), "an order without a valid time");
            (void)timeOf(order.time);
            (void)dateTimeOf(order.time);
            (void)money(order.total);
            (void)orderStatusLabel(order.status);
            (void)serviceTypeLabel(order.service);
            for (const OrderLineSummary &line : order.lines)
                (void)money(line.total);
        }
    } catch (const ApiTypeError &error) {
        fuzz::require(!error.message().isEmpty(), "a type error without a message");
    }
    return 0;
}
