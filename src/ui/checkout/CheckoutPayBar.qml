import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Olvento

// The end of the checkout's bar: the total, then "Pay", or a spinner while a payment runs.
RowLayout {
    id: bar

    required property CheckoutModel checkout
    // On a narrow page the bar has a row of its own: the total takes what "Pay" leaves.
    property bool compact: false

    spacing: 12
    visible: !checkout.finished

    Label {
        objectName: "checkoutTotal"
        Layout.fillWidth: bar.compact
        horizontalAlignment: Text.AlignLeft
        // Kept left to right, so "£24.00" does not turn into "24.00£" in Farsi and Arabic.
        text: Tr.t("Total", Tr.revision) + ": \u200E" + bar.checkout.totalText + "\u200E"
        font.pixelSize: 22
        font.weight: Font.ExtraBold
        color: Theme.textDark
    }
    Item {
        objectName: "paySpinner"
        visible: bar.checkout.busy
        implicitWidth: 48
        implicitHeight: 48

        BusyIndicator {
            anchors.centerIn: parent
            running: bar.checkout.busy
        }
    }
    ActionButton {
        objectName: "payButton"
        visible: !bar.checkout.busy
        expand: false
        buttonHeight: 48
        color: Theme.green
        iconName: "check"
        enabled: bar.checkout.canPay
        label: Tr.t("Pay", Tr.revision)
        onTapped: bar.checkout.pay()
    }
}
