#include "brand/brand.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// JSON written with single quotes, to keep the tables readable.
QByteArray J(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

} // namespace

class TestBrand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseHexColor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("expected");
        const quint32 fallback = 0x12345678;
        QTest::addRow("six digits with hash") << "#0A6CFF" << 0xFF0A6CFFu;
        QTest::addRow("six digits bare") << "0a6cff" << 0xFF0A6CFFu;
        QTest::addRow("surrounding blanks") << "  #FF7A00 " << 0xFFFF7A00u;
        QTest::addRow("eight digits keep alpha") << "#800A6CFF" << 0x800A6CFFu;
        QTest::addRow("three digits have no alpha") << "#abc" << 0x00000ABCu;
        QTest::addRow("empty") << "" << fallback;
        QTest::addRow("only hash") << "#" << fallback;
        QTest::addRow("not hexadecimal") << "#GGGGGG" << fallback;
        QTest::addRow("word") << "red" << fallback;
        QTest::addRow("signed") << "-FFFFFF" << fallback;
    }

    void parseHexColor()
    {
        QFETCH(QString, text);
        QFETCH(quint32, expected);
        const QColor colour = Brand::parseHexColor(text, QColor::fromRgba(0x12345678));
        QCOMPARE(colour.rgba(), expected);
    }

    void fromJsonWithOnlyIdTakesDefaults()
    {
        const Brand brand = Brand::fromJson(QJsonDocument::fromJson(J("{'id':'pizzaland'}")).object());
        QCOMPARE(brand.id, QStringLiteral("pizzaland"));
        QCOMPARE(brand.displayName, QStringLiteral("pizzaland"));
        QCOMPARE(brand.shortName, QStringLiteral("PI"));
        QCOMPARE(brand.tagline, QString());
        QCOMPARE(brand.defaultApiBaseUrl, QString());
        QCOMPARE(brand.defaultTenancyName, QString());
        QCOMPARE(brand.logoAsset, QString());
        QCOMPARE(brand.primaryColor.rgba(), 0xFF0A6CFFu);
        QCOMPARE(brand.accentColor.rgba(), 0xFFFF7A00u);
        QCOMPARE(brand.darkColor.rgba(), 0xFF0F2747u);
    }

    void fromJsonReadsEveryField()
    {
        const Brand brand = Brand::fromJson(QJsonDocument::fromJson(J("{"
"            'id': 'x', 'displayName': 'X Pizza', 'shortName': 'XP', 'tagline': 'Hot',"
"            'applicationId': 'com.x', 'primaryColor': '#112233', 'accentColor': 'not a colour',"
"            'darkColor': null, 'defaultApiBaseUrl': 'x.example/', 'defaultTenancyName': 42,"
"            'websiteUrl': 'https://x.example', 'supportEmail': 'a@x.example', 'poweredBy': 'Us',"
"            'logoAsset': 'assets/brands/x.png'}"))
                                                .object());
        QCOMPARE(brand.displayName, QStringLiteral("X Pizza"));
        QCOMPARE(brand.shortName, QStringLiteral("XP"));
        QCOMPARE(brand.tagline, QStringLiteral("Hot"));
        QCOMPARE(brand.applicationId, QStringLiteral("com.x"));
        QCOMPARE(brand.primaryColor.rgba(), 0xFF112233u);
        QCOMPARE(brand.accentColor.rgba(), 0xFFFF7A00u); // unparsable: default
        QCOMPARE(brand.darkColor.rgba(), 0xFF0F2747u);   // null: default
        QCOMPARE(brand.defaultApiBaseUrl, QStringLiteral("x.example/"));
        QCOMPARE(brand.defaultTenancyName, QStringLiteral("42")); // a number's text form
        QCOMPARE(brand.websiteUrl, QStringLiteral("https://x.example"));
        QCOMPARE(brand.supportEmail, QStringLiteral("a@x.example"));
        QCOMPARE(brand.poweredBy, QStringLiteral("Us"));
        QCOMPARE(brand.logoAsset, QStringLiteral("assets/brands/x.png"));
    }

    // A number where the file expects text is read as its text form, whatever its size: whole
    // numbers that fit in 64 bits as integers, anything else in a form that reads back exactly.
    void numberAsText_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<QString>("text");
        QTest::addRow("whole") << QByteArray("42") << "42";
        QTest::addRow("negative") << QByteArray("-7") << "-7";
        QTest::addRow("fraction") << QByteArray("2.5") << "2.5";
        QTest::addRow("lowest 64-bit integer") << QByteArray("-9223372036854775808") << "-9223372036854775808";
        QTest::addRow("just past 64 bits") << QByteArray("9223372036854775807") << "9.2233720368547758e+18";
        QTest::addRow("far past 64 bits") << QByteArray("1e59") << "9.9999999999999997e+58";
        QTest::addRow("far below 64 bits") << QByteArray("-1e300") << "-1.0000000000000001e+300";
    }

    void numberAsText()
    {
        QFETCH(QByteArray, number);
        QFETCH(QString, text);
        const QJsonObject object = QJsonDocument::fromJson("{\"id\":\"x\",\"defaultTenancyName\":" + number + "}").object();
        QVERIFY(object.value(QLatin1String("defaultTenancyName")).isDouble());
        const QString read = Brand::fromJson(object).defaultTenancyName;
        QCOMPARE(read, text);
        QCOMPARE(read.toDouble(), object.value(QLatin1String("defaultTenancyName")).toDouble());
    }

    void shortNameOfShortId_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("shortName");
        QTest::addRow("one character") << J("{'id':'q'}") << "Q";
        QTest::addRow("no id") << J("{}") << "";
        QTest::addRow("explicit wins") << J("{'id':'abc','shortName':'Zz'}") << "Zz";
    }

    void shortNameOfShortId()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, shortName);
        QCOMPARE(Brand::fromJson(QJsonDocument::fromJson(json).object()).shortName, shortName);
    }

    void resolve_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expectedId");
        QTest::addRow("build brand wins over default")
            << (J("{'defaultBrand':'b','brands':[{'id':'a'},{'id':'b'},{'id':'olvento'}]}"))
            << "olvento";
        QTest::addRow("default brand when build brand missing")
            << (J("{'defaultBrand':'b','brands':[{'id':'a'},{'id':'b'}]}")) << "b";
        QTest::addRow("unknown default falls back to first")
            << (J("{'defaultBrand':'zz','brands':[{'id':'a'},{'id':'b'}]}")) << "a";
        QTest::addRow("absent default is first brand")
            << (J("{'brands':[{'id':'c'},{'id':'b'}]}")) << "c";
    }

    void resolve()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expectedId);
        QCOMPARE(BrandRegistry::parse(file).resolve().id, expectedId);
    }

    void parseRejectsMalformedFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addRow("not json") << QByteArray("{brands:");
        QTest::addRow("top level array") << QByteArray("[]");
        QTest::addRow("brands missing") << QByteArray("{}");
        QTest::addRow("brands not array") << (J("{'brands':{}}"));
        QTest::addRow("entry not object") << (J("{'brands':[{'id':'a'}, 3]}"));
    }

    void parseRejectsMalformedFiles()
    {
        QFETCH(QByteArray, file);
        QVERIFY_THROWS_EXCEPTION(BrandError, BrandRegistry::parse(file));
    }

    void emptyBrandListCannotResolve()
    {
        const BrandRegistry registry = BrandRegistry::parse(J("{'brands':[]}"));
        QVERIFY(registry.brands.isEmpty());
        QVERIFY_THROWS_EXCEPTION(BrandError, registry.resolve());
    }

    void packagedFileResolvesToBuildBrand()
    {
        const BrandRegistry registry = BrandRegistry::load();
        QVERIFY(registry.brands.size() >= 2);
        const Brand brand = registry.resolve();
        QCOMPARE(brand.id, QStringLiteral("olvento"));
        QVERIFY(!brand.displayName.isEmpty());
        QVERIFY(!brand.defaultApiBaseUrl.isEmpty());
        QVERIFY(!brand.defaultTenancyName.isEmpty());
        // Every logo a brand names is packaged with it.
        for (const Brand &each : registry.brands)
            QVERIFY2(QFile::exists(QStringLiteral(":/") + each.logoAsset), qPrintable(each.logoAsset));
    }
};

QTEST_GUILESS_MAIN(TestBrand)
#include "tst_brand.moc"
