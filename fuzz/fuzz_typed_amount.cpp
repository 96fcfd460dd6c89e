// Text the operator types into the amount dialogs (discount, extra charge, tips), the cash given and
// the "Divide / N" field, and the sums the till then shows and sends.

#include "fuzz_support.h"

#include "data/demo_data.h"
#include "domain/cart.h"
#include "ui/formats.h"
#include "ui/checkout/checkout_logic.h"
#include "ui/sales/sales_logic.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));

    const double amount = parseAmount(text);
    fuzz::require(std::isfinite(amount), "a typed amount that is not finite");
    // What a dialog shows for a stored amount reads back as that amount.
    fuzz::require(parseAmount(amountStartText(amount)) == amount, "an amount that does not read back");
    const double percent = clampDiscount(amount);
    fuzz::require(percent >= 0 && percent <= 100, "a discount outside 0 to 100");

    const std::optional<int> shares = parseShares(text);
    fuzz::require(!shares || *shares > 0, "a share count below 1");

    static const Catalog menu = DemoData::catalog();
    Cart cart;
    cart.add(ItemSelection(menu.products.first()));
    cart.setAdjustments(percent, amount, text, amount);
    (void)discountLabel(percent);
    (void)sumRows(cart);
    (void)basketBarLabel(cart.itemCount(), cart.total());
    const double due = amountDue(cart.total(), shares.value_or(1));
    (void)money(due);
    (void)isCashShort(PayMethod::cash, amount, due);
    (void)changeDue(PayMethod::cash, amount, due);
    (void)cashShortMessage(amount, due);
    (void)perPersonLabel(shares.value_or(1));
    (void)manualCardQuestion(cart.total());
    (void)cart.toDraft(true, QStringLiteral("Cash"));
    return 0;
}
