/*
 * Builds the text lines, the test ticket and the print check of the settings screen as free
 * functions that keep no state. Callers pass in plain values and the link's state. Fixed words are
 * looked up on each call, so calling again after a language change gives the new wording.
 */
#include "settings_logic.h"

#include "l10n/strings.h"

#include <QStringList>

namespace {

const QString separator = QStringLiteral("  ·  ");

} // namespace

QString serverSubtitle(const QString &buildDefaultAddress, bool storedOnDevice)
{
    QString text = Strings::t(QStringLiteral("Build default")) + QStringLiteral(": ") + buildDefaultAddress;
    if (storedOnDevice)
        text += separator + Strings::t(QStringLiteral("overridden on this device"));
    return text;
}

QString organisationTitle(const QString &tenancyName)
{
    return Strings::t(QStringLiteral("Organisation")) + QStringLiteral(": ") +
           (tenancyName.isEmpty() ? QStringLiteral("—") : tenancyName);
}

QString organisationSubtitle(bool demo, const QString &operatorName)
{
    return demo ? Strings::t(QStringLiteral("Demo mode")) : operatorName;
}

QString agentPanelTitle()
{
    return Strings::t(QStringLiteral("Local agent")) + QStringLiteral(" (") +
           Strings::t(QStringLiteral("WinHaldorAgent")) + QLatin1Char(')');
}

bool canTestPrint(AgentState state)
{
    return state == AgentState::connected;
}

QString agentErrorLine(AgentState state, const QString &lastError)
{
    return state == AgentState::connected ? QString() : lastError;
}

QString deviceChipText(const nlohmann::ordered_json &device)
{
    if (device.is_object()) {
        // The order of the keys is the order of preference. A name of "  " with a code of "K1"
        // gives "K1"; a device that is not an object skips the loop and gives "POS".
        for (const char *key : {"name", "code"}) {
            const auto found = device.find(key);
            if (found == device.end() || found->is_null())
                continue;
            const QString text = AgentClient::textOf(*found);
            // Trimming serves the blank test only; the text is returned with its spaces.
            if (!text.trimmed().isEmpty())
                return text;
        }
    }
    return QStringLiteral("POS");
}

nlohmann::ordered_json testPrintTicket()
{
    // The explicit array keeps "lines" a list although it holds a single item.
    return {{"orderNumber", "TEST"}, {"lines", nlohmann::ordered_json::array({{{"qty", 1}, {"name", "Test print"}, {"total", 0}}})}};
}

QString brandTitle(const Brand &brand)
{
    return brand.displayName + QStringLiteral("  (") + brand.id + QLatin1Char(')');
}

QString brandContacts(const Brand &brand)
{
    QStringList parts;
    // Dropping empty parts before the join keeps separators single: "a", "" and "c" give "a  ·
    // c".
    for (const QString &part : {brand.applicationId, brand.websiteUrl, brand.supportEmail}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(separator);
}
