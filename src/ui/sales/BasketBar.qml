import QtQuick
import Olvento

// The narrow layout's basket button: count and total, always enabled; it opens the basket sheet.
ActionButton {
    required property BasketModel basket

    objectName: "basketBar"
    buttonHeight: 56
    color: Theme.green
    iconName: "shopping_cart"
    label: basket.barLabel
}
