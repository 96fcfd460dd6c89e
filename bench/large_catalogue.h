#pragma once

#include "api/api_client.h"
#include "api/json_readers.h"

#include <string>

// A large back-office menu: 20,000 products in 3 sizes, each with 4 add-on groups of 12 add-ons
// priced by size. This is the heaviest answer a signed-in terminal reads at every refresh.
inline Json makeContractCatalogue()
{
    return [] {
        Json categories = Json::array();
        for (int c = 0; c < 40; ++c)
            categories.push_back({{"id", "cat-" + std::to_string(c)},
                                  {"name", "Category " + std::to_string(c)},
                                  {"order", c}});
        Json products = Json::array();
        for (int p = 0; p < 20000; ++p) {
            Json sizes = Json::array();
            for (const char *size : {"s", "m", "l"})
                sizes.push_back(
                    {{"id", size}, {"name", std::string("Size ") + size}, {"price", 8.5 + p % 7}});
            Json groups = Json::array();
            for (int g = 0; g < 4; ++g) {
                Json addons = Json::array();
                for (int a = 0; a < 12; ++a)
                    addons.push_back({{"id", "a" + std::to_string(a)},
                                      {"name", "Add-on " + std::to_string(a)},
                                      {"price", "0.90"},
                                      {"pricesBySize", {{"s", 0.7}, {"m", 0.9}, {"l", 1.2}}},
                                      {"kind", a % 2 ? "meat" : "vegetable"}});
                groups.push_back({{"id", "g" + std::to_string(g)},
                                  {"name", "Group " + std::to_string(g)},
                                  {"mode", g == 0 ? "single" : "multiple"},
                                  {"required", g == 0},
                                  {"maxSelect", 6},
                                  {"freeCount", 2},
                                  {"defaults", Json::array({"a0"})},
                                  {"addons", addons}});
            }
            products.push_back({{"id", "p-" + std::to_string(p)},
                                {"name", "Product " + std::to_string(p)},
                                {"categoryId", "cat-" + std::to_string(p % 40)},
                                {"price", 8.5},
                                {"servicePrices", {{"delivery", 9.5}, {"dinein", 8.0}}},
                                {"description", "A product"},
                                {"allergens", Json::array({"gluten", "milk"})},
                                {"sizes", sizes},
                                {"addonGroups", groups}});
        }
        return Json{
            {"menus", Json::array({"Main Menu"})}, {"categories", categories}, {"products", products}};
    }();
}

inline const Json &contractCatalogue()
{
    static const Json catalogue = makeContractCatalogue();
    return catalogue;
}

// The answer's bytes as the back office sends them: the catalogue in its ABP envelope.
inline const std::string &contractCatalogueAnswer()
{
    static const std::string text =
        "{\"result\":" + makeContractCatalogue().dump() + ",\"targetUrl\":null,\"success\":true,\"error\":null,"
        "\"unAuthorizedRequest\":false,\"__abp\":true}";
    return text;
}

// Those bytes as the terminal's client holds them once received: in a buffer sized from the
// announced length, with the room it leaves after a body.
inline QByteArray receivedBody(const std::string &text)
{
    QByteArray body;
    body.reserve(qsizetype(text.size()) + ApiAnswer::readerPadding);
    body.append(text.data(), qsizetype(text.size()));
    return body;
}
