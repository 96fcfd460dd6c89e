#pragma once

#include <QColor>
#include <QJsonObject>
#include <QObject>
#include <QList>
#include <QString>
#include <stdexcept>

// Raised when the packaged brand file is missing or malformed; start-up cannot go on without it.
class BrandError : public std::runtime_error
{
public:
    explicit BrandError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
    QString message() const { return QString::fromStdString(what()); }
};

// One brand this build can carry: names, colours, logo and the defaults for the back office.
struct Brand
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString displayName MEMBER displayName CONSTANT)
    Q_PROPERTY(QString shortName MEMBER shortName CONSTANT)
    Q_PROPERTY(QString tagline MEMBER tagline CONSTANT)
    Q_PROPERTY(QString applicationId MEMBER applicationId CONSTANT)
    Q_PROPERTY(QColor primaryColor MEMBER primaryColor CONSTANT)
    Q_PROPERTY(QColor accentColor MEMBER accentColor CONSTANT)
    Q_PROPERTY(QColor darkColor MEMBER darkColor CONSTANT)
    Q_PROPERTY(QString defaultApiBaseUrl MEMBER defaultApiBaseUrl CONSTANT)
    Q_PROPERTY(QString defaultTenancyName MEMBER defaultTenancyName CONSTANT)
    Q_PROPERTY(QString websiteUrl MEMBER websiteUrl CONSTANT)
    Q_PROPERTY(QString supportEmail MEMBER supportEmail CONSTANT)
    Q_PROPERTY(QString poweredBy MEMBER poweredBy CONSTANT)
    Q_PROPERTY(QString logoAsset MEMBER logoAsset CONSTANT)

public:
    QString id;
    QString displayName;
    QString shortName;
    QString tagline;
    QString applicationId;
    QColor primaryColor = defaultPrimaryColor();
    QColor accentColor = defaultAccentColor();
    QColor darkColor = defaultDarkColor();
    QString defaultApiBaseUrl;
    QString defaultTenancyName;
    QString websiteUrl;
    QString supportEmail;
    QString poweredBy;
    QString logoAsset;

    static QColor defaultPrimaryColor() { return QColor::fromRgba(0xFF0A6CFF); }
    static QColor defaultAccentColor() { return QColor::fromRgba(0xFFFF7A00); }
    static QColor defaultDarkColor() { return QColor::fromRgba(0xFF0F2747); }

    // Reads a brand object; missing or null keys take their defaults, strings take the value's text form.
    static Brand fromJson(const QJsonObject &object);

    // "RRGGBB" or "#RRGGBB" is opaque, "AARRGGBB" carries its alpha; anything unparsable gives the fallback.
    static QColor parseHexColor(const QString &text, const QColor &fallback);
};

// The brands packaged with this build and the choice of the one it runs as.
class BrandRegistry
{
public:
    // The id this build is branded with; it wins over the file's default.
    static constexpr auto buildBrandId = "olvento";
    static constexpr auto assetPath = ":/assets/brands/brands.json";

    QList<Brand> brands;
    QString defaultBrand;

    // Reads the packaged brand file. Throws BrandError when it is missing or malformed.
    static BrandRegistry load();
    // Parses the brand file's text. Throws BrandError on anything but the expected shape.
    static BrandRegistry parse(const QByteArray &text);

    // The brand of this build: the build's own id, else the file's default, else the first brand.
    Brand resolve() const;
};
