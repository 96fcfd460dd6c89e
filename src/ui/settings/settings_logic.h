#pragma once

#include "agent/agent_client.h"
#include "brand/brand.h"

#include <QString>
#include <nlohmann/json.hpp>

// The lines of the settings screen, worked out from the settings, the session and the agent link.
// Texts that pass through the translation lookup are translated here, in the current language.

// "Build default: <address>", and "  ·  overridden on this device" while this device stores an
// address of its own.
QString serverSubtitle(const QString &buildDefaultAddress, bool storedOnDevice);
// "Organisation: <name>", or "Organisation: —" when no name is known.
QString organisationTitle(const QString &tenancyName);
// "Demo mode" in the demo, else the signed-in operator's name (may be empty).
QString organisationSubtitle(bool demo, const QString &operatorName);
// "Local agent (WinHaldorAgent)": both words looked up, the brackets as they are.
QString agentPanelTitle();

// A test ticket goes out only over a link that is up.
bool canTestPrint(AgentState state);
// The link's last failure while it is not connected; nothing while connected or without a failure.
QString agentErrorLine(AgentState state, const QString &lastError);
// What a device chip says: the device's "name", else its "code", else "POS". A missing, null or
// empty value counts as absent, so no chip is ever blank; other values show in their text form.
QString deviceChipText(const nlohmann::ordered_json &device);

// The business object of "Test print", sent as the kitchen ticket report.
nlohmann::ordered_json testPrintTicket();
inline constexpr auto testPrintReport = "KitchenTicket";

// The brand panel's lines: "<displayName>  (<id>)"; application id, web site and support address
// joined by "  ·  " (empty ones left out, so no separator stands alone).
QString brandTitle(const Brand &brand);
QString brandContacts(const Brand &brand);
