#include "catalog_reader.h"

#include <QByteArrayView>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <cmath>
#include <cstring>
#include <limits>
#include <simdjson.h>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include "api/json_readers.h"
#include <vector>

namespace CatalogReader {

namespace {

namespace dom = simdjson::dom;
using Kind = dom::element_type;

// The fast reader gives up; the general reader takes over.
struct GiveUp
{};

int toInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The list or object a value of that kind holds.
dom::array arrayIn(dom::element value)
{
    dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS)
        throw GiveUp{};
    return array;
}

dom::object objectIn(dom::element value)
{
    dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
        throw GiveUp{};
    return object;
}

size_t mix(size_t seed, size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// A quick hash of short texts (names, ids, keys): inlined, where a call per text costs more than
// the hashing itself.
size_t textHash(std::string_view text)
{
    size_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return hash;
}

// A hash of a value's whole content (kinds, keys in order, texts, numbers as read), and equality
// of content: two values alike in both are read into the same records.
size_t hashOf(dom::element value, size_t seed = 0)
{
    seed = mix(seed, size_t(value.type()));
    switch (value.type()) {
    case Kind::ARRAY:
        for (dom::element element : arrayIn(value))
            seed = hashOf(element, seed);
        break;
    case Kind::OBJECT:
        for (dom::key_value_pair field : objectIn(value))
            seed = hashOf(field.value, mix(seed, textHash(field.key)));
        break;
    case Kind::STRING: {
        seed = mix(seed, textHash(value.get_string().value_unsafe()));
        break;
    }
    case Kind::INT64:
        seed = mix(seed, size_t(value.get_int64().value_unsafe()));
        break;
    case Kind::UINT64:
        seed = mix(seed, size_t(value.get_uint64().value_unsafe()));
        break;
    case Kind::DOUBLE: {
        const double d = value.get_double().value_unsafe();
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        seed = mix(seed, size_t(bits));
        break;
    }
    case Kind::BOOL:
        seed = mix(seed, size_t(value.get_bool().value_unsafe()));
        break;
    case Kind::NULL_VALUE:
        break;
    }
    return seed;
}

bool same(dom::element a, dom::element b)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Kind::ARRAY: {
        const dom::array x = arrayIn(a);
        const dom::array y = arrayIn(b);
        auto i = x.begin();
        auto j = y.begin();
        for (; i != x.end() && j != y.end(); ++i, ++j)
            if (!same(*i, *j))
                return false;
        return i == x.end() && j == y.end();
    }
    case Kind::OBJECT: {
        const dom::object x = objectIn(a);
        const dom::object y = objectIn(b);
        auto i = x.begin();
        auto j = y.begin();
        for (; i != x.end() && j != y.end(); ++i, ++j)
            if (i.key() != j.key() || !same(i.value(), j.value()))
                return false;
        return i == x.end() && j == y.end();
    }
    case Kind::STRING:
        return a.get_string().value_unsafe() == b.get_string().value_unsafe();
    case Kind::INT64:
        return a.get_int64().value_unsafe() == b.get_int64().value_unsafe();
    case Kind::UINT64:
        return a.get_uint64().value_unsafe() == b.get_uint64().value_unsafe();
    case Kind::DOUBLE: {
        const double x = a.get_double().value_unsafe();
        const double y = b.get_double().value_unsafe();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case Kind::BOOL:
        return a.get_bool().value_unsafe() == b.get_bool().value_unsafe();
    case Kind::NULL_VALUE:
        return true;
    }
    return false;
}

// Values read once per distinct content and shared by every product that repeats them.
template<typename T>
class SharedValues
{
public:
    template<typename Read>
    T get(dom::element value, Read read)
    {
        const size_t hash = hashOf(value);
        const auto range = _byHash.equal_range(hash);
        for (auto it = range.first; it != range.second; ++it)
            if (same(_entries[it->second].first, value))
                return _entries[it->second].second;
        T result = read(value);
        _byHash.emplace(hash, _entries.size());
        _entries.emplace_back(value, result);
        return result;
    }

private:
    std::unordered_multimap<size_t, size_t> _byHash;
    std::vector<std::pair<dom::element, T>> _entries;
};

class Reader
{
public:
    // From this many products on, the list is mapped in parts in parallel.
    static constexpr size_t parallelFrom = 2000;

    explicit Reader(const std::function<void()> &checkpoint)
        : _checkpoint(checkpoint)
    {}

    // One answer object: the envelope around the catalogue, or the catalogue itself.
    Catalog answer(dom::element document)
    {
        const dom::object top = objectOf(document);
        bool envelope = false;
        bool success = false;
        std::optional<dom::element> result;
        for (dom::key_value_pair field : top) {
            if (field.key == "__abp")
                envelope = true;
            else if (field.key == "success")
                success = field.value.type() == Kind::BOOL && field.value.get_bool().value_unsafe();
            else if (field.key == "result")
                result = field.value; // the last one counts
        }
        if (envelope && (!success || !result))
            throw GiveUp{};
        return catalogue(result ? *result : document);
    }

private:
    Catalog catalogue(dom::element value)
    {
        Catalog catalog;
        for (dom::key_value_pair field : objectOf(value)) {
            if (field.key == "categories") {
                catalog.categories.clear();
                forEach(field.value, [&](dom::element element) { catalog.categories.append(category(objectOf(element))); });
            } else if (field.key == "products") {
                catalog.products = products(field.value);
            } else if (field.key == "menus") {
                forEach(field.value, [](dom::element) {}); // one menu is all the terminal shows; it must still be a list
            }
        }
        return catalog;
    }

    // The products in order. A large list is mapped in parts on threads of their own (the parsed
    // document is only read), each part with its own tables of shared values; a failure stops the
    // other parts, and the read ends with the failure of the earliest part, in list order.
    QList<Product> products(dom::element value)
    {
        std::vector<dom::element> elements;
        forEach(value, [&](dom::element element) { elements.push_back(element); });
        const size_t count = elements.size();
        const size_t parts = count < parallelFrom ? 1 : size_t(std::clamp(QThread::idealThreadCount(), 2, 4));
        const size_t step = (count + parts - 1) / std::max<size_t>(parts, 1);

        std::atomic<bool> failed = false;
        std::vector<QList<Product>> results(parts);
        std::vector<std::exception_ptr> failures(parts);
        auto mapPart = [&](Reader &reader, size_t part) {
            try {
                const size_t end = std::min(count, (part + 1) * step);
                results[part].reserve(qsizetype(end - std::min(end, part * step)));
                for (size_t i = part * step; i < end; ++i) {
                    if ((i - part * step) % 256 == 255) {
                        if (failed.load(std::memory_order_relaxed))
                            return;
                        if (reader._checkpoint)
                            reader._checkpoint();
                    }
                    results[part].append(reader.product(objectOf(elements[i])));
                }
            } catch (...) {
                failures[part] = std::current_exception();
                failed = true;
            }
        };

        std::vector<std::unique_ptr<Reader>> readers;
        std::vector<std::thread> threads;
        for (size_t part = 1; part < parts; ++part) {
            readers.push_back(std::make_unique<Reader>(_checkpoint));
            try {
                threads.emplace_back(mapPart, std::ref(*readers.back()), part);
            } catch (const std::system_error &) {
                mapPart(*readers.back(), part); // no thread to be had: this one does it
            }
        }
        mapPart(*this, 0);
        for (std::thread &thread : threads)
            thread.join();
        for (const std::exception_ptr &failure : failures)
            if (failure)
                std::rethrow_exception(failure);

        QList<Product> all = std::move(results[0]);
        all.reserve(qsizetype(count));
        for (size_t part = 1; part < parts; ++part)
            all.append(std::move(results[part]));
        return all;
    }

    static bool isNull(dom::element value) { return value.type() == Kind::NULL_VALUE; }

    // A list field: null reads as the empty list, anything else but a list is refused.
    template<typename Each>
    static void forEach(dom::element value, Each each)
    {
        if (isNull(value))
            return;
        if (value.type() != Kind::ARRAY)
            throw GiveUp{};
        for (dom::element element : arrayIn(value))
            each(element);
    }

    static dom::object objectOf(dom::element value)
    {
        if (value.type() != Kind::OBJECT)
            throw GiveUp{};
        return objectIn(value);
    }

    // The text form of any value: a string as it is; numbers, lists and objects as the general
    // reader writes them; true or false as words, null as "null".
    QString text(dom::element value, bool share = true)
    {
        switch (value.type()) {
        case Kind::STRING: {
            const std::string_view text = value.get_string().value_unsafe();
            return share ? shared(text) : fromUtf8(text);
        }
        case Kind::INT64:
            return QString::number(value.get_int64().value_unsafe());
        case Kind::UINT64:
            return QString::number(value.get_uint64().value_unsafe());
        case Kind::DOUBLE: {
            const double d = value.get_double().value_unsafe();
            if (d == 0 && std::signbit(d))
                throw GiveUp{}; // "-0" and "-0.0" read differently in the general reader
            return QString::fromStdString(Json(d).dump());
        }
        case Kind::BOOL:
            return value.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
        case Kind::NULL_VALUE:
            return QStringLiteral("null");
        case Kind::ARRAY:
        case Kind::OBJECT:
            throw GiveUp{}; // rare enough to leave to the general reader
        }
        throw GiveUp{};
    }

    // A number leniently: numbers as they are, text parsed as a decimal number (blanks allowed),
    // anything else 0.
    static double number(dom::element value)
    {
        switch (value.type()) {
        case Kind::INT64:
            return double(value.get_int64().value_unsafe());
        case Kind::UINT64:
            return double(value.get_uint64().value_unsafe());
        case Kind::DOUBLE: {
            const double d = value.get_double().value_unsafe();
            if (d == 0 && std::signbit(d))
                throw GiveUp{};
            return d;
        }
        case Kind::STRING: {
            bool ok = false;
            const double parsed = fromUtf8(value.get_string().value_unsafe()).trimmed().toDouble(&ok);
            return ok && std::isfinite(parsed) ? parsed : 0;
        }
        default:
            return 0;
        }
    }

    // An integer field: a number cut towards zero; null gives none; anything else is refused.
    static std::optional<qint64> integer(dom::element value)
    {
        switch (value.type()) {
        case Kind::NULL_VALUE:
            return std::nullopt;
        case Kind::INT64:
            return value.get_int64().value_unsafe();
        case Kind::UINT64:
            return std::numeric_limits<qint64>::max(); // only integers beyond qint64 are kept unsigned
        case Kind::DOUBLE:
            break;
        default:
            throw GiveUp{};
        }
        const double d = std::trunc(value.get_double().value_unsafe());
        if (d >= 9.2e18)
            return std::numeric_limits<qint64>::max();
        if (d <= -9.2e18)
            return std::numeric_limits<qint64>::min();
        return qint64(d);
    }

    static bool isString(dom::element value, std::string_view expected)
    {
        return value.type() == Kind::STRING && value.get_string().value_unsafe() == expected;
    }

    // One string per distinct text: names of sizes, groups and add-ons repeat across a menu.
    QString shared(std::string_view text)
    {
        const QByteArray key = QByteArray::fromRawData(text.data(), qsizetype(text.size()));
        const auto it = _strings.constFind(key);
        if (it != _strings.constEnd())
            return *it;
        QString value = fromUtf8(text);
        _strings.insert(QByteArray(text.data(), qsizetype(text.size())), value);
        return value;
    }

    Category category(dom::object object)
    {
        Category category{QStringLiteral("null"), QStringLiteral("null"), 0};
        for (dom::key_value_pair field : object) {
            if (field.key == "id")
                category.id = text(field.value);
            else if (field.key == "name")
                category.name = text(field.value);
            else if (field.key == "order")
                category.order = toInt(integer(field.value).value_or(0));
        }
        return category;
    }

    Product product(dom::object object)
    {
        Product product;
        product.id = QStringLiteral("null");
        product.name = QStringLiteral("null");
        product.categoryId = QStringLiteral("null");
        for (dom::key_value_pair field : object) {
            const std::string_view key = field.key;
            if (key == "id") {
                product.id = text(field.value, false);
            } else if (key == "name") {
                product.name = text(field.value, false);
            } else if (key == "categoryId") {
                product.categoryId = text(field.value);
            } else if (key == "price") {
                product.price = number(field.value);
            } else if (key == "servicePrices") {
                product.servicePrices = _servicePrices.get(field.value, [this](dom::element v) { return servicePrices(v); });
            } else if (key == "sizes") {
                product.sizes = _sizes.get(field.value, [this](dom::element v) { return sizes(v); });
            } else if (key == "addonGroups") {
                product.groups = _groups.get(field.value, [this](dom::element v) { return groups(v); });
            } else if (key == "allergens") {
                forEach(field.value, [](dom::element) {}); // shown nowhere yet; a malformed answer is still refused
            }
        }
        return product;
    }

    QMap<ServiceType, double> servicePrices(dom::element value)
    {
        if (isNull(value))
            return {};
        // The last value of a key counts, a null one included (which then leaves the price out).
        std::optional<double> prices[4];
        for (dom::key_value_pair field : objectOf(value)) {
            const int index = field.key == "delivery"     ? int(ServiceType::delivery)
                              : field.key == "collection" ? int(ServiceType::collection)
                              : field.key == "dinein"     ? int(ServiceType::dineIn)
                              : field.key == "takeaway"   ? int(ServiceType::takeaway)
                                                          : -1;
            if (index >= 0)
                prices[index] = isNull(field.value) ? std::nullopt : std::optional<double>(number(field.value));
        }
        QMap<ServiceType, double> map;
        for (int i = 0; i < 4; ++i)
            if (prices[i])
                map.insert(ServiceType(i), *prices[i]);
        return map;
    }

    QList<ProductSize> sizes(dom::element value)
    {
        QList<ProductSize> list;
        forEach(value, [&](dom::element element) {
            ProductSize size{QStringLiteral("null"), QStringLiteral("null"), 0};
            for (dom::key_value_pair field : objectOf(element)) {
                if (field.key == "id")
                    size.id = text(field.value);
                else if (field.key == "name")
                    size.name = text(field.value);
                else if (field.key == "price")
                    size.price = number(field.value);
            }
            list.append(size);
        });
        return list;
    }

    QList<AddonGroup> groups(dom::element value)
    {
        QList<AddonGroup> list;
        forEach(value, [&](dom::element element) { list.append(group(objectOf(element))); });
        return list;
    }

    AddonGroup group(dom::object object)
    {
        AddonGroup group;
        group.id = QStringLiteral("null");
        group.name = QStringLiteral("null");
        for (dom::key_value_pair field : object) {
            const std::string_view key = field.key;
            if (key == "id") {
                group.id = text(field.value);
            } else if (key == "name") {
                group.name = text(field.value);
            } else if (key == "mode") {
                group.mode = isString(field.value, "single")     ? AddonMode::single
                             : isString(field.value, "multiple") ? AddonMode::multiple
                                                                 : AddonMode::custom;
            } else if (key == "required") {
                group.required = field.value.type() == Kind::BOOL && field.value.get_bool().value_unsafe();
            } else if (key == "maxSelect") {
                const auto v = integer(field.value);
                group.maxSelect = v ? std::optional<int>(toInt(*v)) : std::nullopt;
            } else if (key == "freeCount") {
                group.freeCount = toInt(integer(field.value).value_or(0));
            } else if (key == "maxChanges") {
                const auto v = integer(field.value);
                group.maxChanges = v ? std::optional<int>(toInt(*v)) : std::nullopt;
            } else if (key == "defaults") {
                group.defaults.clear();
                forEach(field.value, [&](dom::element id) {
                    const QString addonId = text(id);
                    if (!group.defaults.contains(addonId))
                        group.defaults.append(addonId);
                });
            } else if (key == "addons") {
                group.addons.clear();
                forEach(field.value, [&](dom::element element) { group.addons.append(addon(objectOf(element))); });
            }
        }
        return group;
    }

    Addon addon(dom::object object)
    {
        Addon addon;
        addon.id = QStringLiteral("null");
        addon.name = QStringLiteral("null");
        for (dom::key_value_pair field : object) {
            const std::string_view key = field.key;
            if (key == "id") {
                addon.id = text(field.value);
            } else if (key == "name") {
                addon.name = text(field.value);
            } else if (key == "price") {
                addon.price = number(field.value);
            } else if (key == "pricesBySize") {
                addon.pricesBySize.clear();
                if (isNull(field.value))
                    continue;
                for (dom::key_value_pair entry : objectOf(field.value))
                    addon.pricesBySize.insert(shared(entry.key), number(entry.value));
            } else if (key == "kind") {
                addon.kind = isString(field.value, "meat")        ? AddonKind::meat
                             : isString(field.value, "vegetable") ? AddonKind::vegetable
                             : isString(field.value, "seafood")   ? AddonKind::seafood
                                                                  : AddonKind::none;
            }
        }
        return addon;
    }

    const std::function<void()> &_checkpoint;
    QHash<QByteArray, QString> _strings;
    SharedValues<QMap<ServiceType, double>> _servicePrices;
    SharedValues<QList<ProductSize>> _sizes;
    SharedValues<QList<AddonGroup>> _groups;
};

// Only a successful answer in UTF-8 JSON is read here; other charsets are decoded first by the
// general reader.
bool isUtf8Json(const QByteArray &contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    if (parts.value(0).trimmed().toLower() != "application/json")
        return false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts.at(i).trimmed();
        const qsizetype eq = parameter.indexOf('=');
        if (eq < 0 || parameter.left(eq).trimmed().toLower() != "charset")
            continue;
        if (parameter.mid(eq + 1).trimmed().toLower() != "utf-8")
            return false;
    }
    return true;
}

} // namespace

std::optional<Catalog> readContract(const ApiAnswer &answer, const std::function<void()> &checkpoint)
{
    if (answer.status < 200 || answer.status > 299 || !isUtf8Json(answer.contentType))
        return std::nullopt;

    // simdjson reads a little past the end of the text. The client leaves room for it after a body
    // whose length the server announced; any other body is copied into a buffer that has it.
    static_assert(ApiAnswer::readerPadding >= qsizetype(simdjson::SIMDJSON_PADDING));
    QByteArray padded = answer.body;
    if (padded.capacity() - padded.size() < qsizetype(simdjson::SIMDJSON_PADDING)) {
        QByteArray copy(padded.size() + qsizetype(simdjson::SIMDJSON_PADDING), Qt::Uninitialized);
        std::memcpy(copy.data(), padded.constData(), size_t(padded.size()));
        copy.truncate(padded.size());
        padded = copy;
    }

    try {
        // The whole answer is parsed and checked first (simdjson picks the fastest code this
        // processor runs), then mapped.
        dom::parser parser;
        dom::element document;
        if (parser.parse(padded.constData(), size_t(padded.size()), false).get(document) != simdjson::SUCCESS)
            return std::nullopt;
        Reader reader(checkpoint);
        return reader.answer(document);
    } catch (const GiveUp &) {
        return std::nullopt;
    } catch (const simdjson::simdjson_error &) {
        return std::nullopt;
    }
}

} // namespace CatalogReader
