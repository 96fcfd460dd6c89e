// One frame from the local agent, text or binary, as the agent link decodes it; then what the
// terminal does with a message: the printer and device lists (also as the values the settings
// screen reads), the card payment's id match and approval, and a print job built from it.

#include "fuzz_support.h"

#include "agent/agent_client.h"
#include "ui/checkout/checkout_logic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input input(data, size);
    const bool binary = input.byte() & 1;
    QByteArray frame = input.rest();
    // A text frame reaches the client as text: whatever the bytes were, it reads their UTF-8 form.
    if (!binary)
        frame = QString::fromUtf8(frame).toUtf8();

    const std::optional<AgentClient::Json> message = AgentClient::decodeFrame(frame);
    if (!message)
        return 0;
    fuzz::require(message->is_object(), "a message that is not an object");
    const auto action = message->find("action");
    fuzz::require(action != message->end() && action->is_string(), "a message without a text action");

    (void)AgentClient::printersIn(*message);
    for (const AgentClient::Json &device : AgentClient::devicesIn(*message))
        (void)AgentClient::toVariant(device);
    (void)AgentClient::toVariant(*message);
    if (const auto id = message->find("id"); id != message->end())
        (void)AgentClient::textOf(*id);
    (void)isCardApproved(*message);
    (void)cardDeclineMessage(*message);
    (void)AgentClient::printMessage(*message, QString::fromStdString(action->get<std::string>())).dump();
    return 0;
}
