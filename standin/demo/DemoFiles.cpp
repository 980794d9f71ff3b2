// The demo's files, drawn on their first fetch: listing photos (JPEG), the
// customers' proofs of payment (a wallet receipt as JPEG, a phone screenshot
// as PNG, a bank's confirmation as PDF) and the venue's proofs of sent
// refunds. Text needs the fonts of a GUI application; without one the files
// are drawn without it (still valid images and documents).
#include "standin/FileStore.h"
#include "standin/demo/Builders.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QtMath>

#include <cmath>

namespace brivel::standin {

namespace {

// Only a QGuiApplication sets up the font database that text drawing needs. Under a plain
// QCoreApplication, or with no application at all, the cast gives null and the callers draw shapes
// alone.
bool canDrawText()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

// The buffer writes straight into `bytes`. The quality of 88 trades size for detail in a JPEG; PNG
// is lossless, so there it affects only the compression. If the image cannot be written in that
// format, the result is empty.
QByteArray encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 88);
    return bytes;
}

// Sizes are in pixels, not points, so the text keeps its proportion to the hand-placed rectangles
// both in an image and on the PDF page, whatever their resolution.
QFont font(int pixels, int weight = QFont::Normal)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setWeight(QFont::Weight(weight));
    return f;
}

// ---------------------------------------------------------------- photos

struct Scene {
    // The scene table in listingPhoto fills these four colours by position, so their order here
    // matters.
    QColor skyTop, skyBottom, sea, sand;
};

// A palm tree rooted at `foot`, `height` pixels tall, leaning right.
void drawPalm(QPainter &p, QPointF foot, qreal height)
{
    // y grows downwards, so the top lies at foot.y() minus the height. All other lengths are
    // fractions of the height, which lets one routine draw palms of any size.
    const QPointF top(foot.x() + height * 0.25, foot.y() - height);
    QPainterPath trunk;
    trunk.moveTo(foot);
    trunk.quadTo(QPointF(foot.x() + height * 0.02, foot.y() - height * 0.6), top);
    p.setPen(QPen(QColor("#7a5230"), height * 0.06, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(trunk);
    p.setPen(QPen(QColor("#2f7d4a"), height * 0.035, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 7; ++i) {
        // The seven leaves fan from -170° to -170 + 6 × 28 = -2°, and negative angles point up.
        // The vertical reach is less than half the horizontal one and is then lowered by 0.12 of
        // the height, so the outer tips hang below the top of the trunk.
        const qreal angle = -170 + i * 28;
        const qreal rad = qDegreesToRadians(angle);
        const QPointF tip(top.x() + std::cos(rad) * height * 0.42, top.y() + std::sin(rad) * height * 0.2 + height * 0.12);
        QPainterPath leaf;
        leaf.moveTo(top);
        leaf.quadTo(QPointF((top.x() + tip.x()) / 2, top.y() - height * 0.08), tip);
        p.drawPath(leaf);
    }
    // Filled shapes drawn after a palm would otherwise get a green outline.
    p.setPen(Qt::NoPen);
}

enum class Building { Villa, Hall, Pool, Board, Cabana };

// Matches part of the type, with case, and the first match wins: "Events venue" gives the hall. A
// missing or unknown type is drawn as a villa.
Building buildingOf(const QJsonObject &entity)
{
    const QString type = entity.value("business_type").toString();
    if (type.contains(QLatin1String("Events")))
        return Building::Hall;
    if (type.contains(QLatin1String("Day pass")))
        return Building::Pool;
    if (type.contains(QLatin1String("Activity")))
        return Building::Board;
    if (type.contains(QLatin1String("Cabana")))
        return Building::Cabana;
    return Building::Villa;
}

// A beach at one of three times of day, with the listing's building.
QByteArray listingPhoto(Building building, int listing, int shot)
{
    static const Scene scenes[] = {
        {QColor("#5ab4e8"), QColor("#d7eefa"), QColor("#1f7fb0"), QColor("#e9d6a8")},   // midday
        {QColor("#f08a4b"), QColor("#fbd3a5"), QColor("#3a6f93"), QColor("#d9b98a")},   // late afternoon
        {QColor("#2c3e78"), QColor("#e7a07a"), QColor("#27496d"), QColor("#b99c7a")},   // dusk
    };
    // Adding the shot moves each further photo of a listing to the next time of day: listing 2 has
    // dusk for shot 0 and midday for shot 1. The picture depends on the two indices and the
    // building alone, so drawing it again gives the same scene.
    const Scene &s = scenes[(listing + shot) % 3];
    const int w = 1280, h = 800;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The bands are shares of the 800-pixel height: sky down to 440, then sea to 600, with the
    // sand's curved edge drawn over the lower part of the sea.
    QLinearGradient sky(0, 0, 0, h * 0.55);
    sky.setColorAt(0, s.skyTop);
    sky.setColorAt(1, s.skyBottom);
    p.fillRect(0, 0, w, int(h * 0.55), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 244, 214, 230));
    // The sun takes one of six places, x from 200 to 1000. Listing 1, shot 2 gives 5 % 6 = 5, so x
    // = 1000.
    p.drawEllipse(QPointF(200 + 160 * ((listing * 3 + shot) % 6), h * 0.28), 46, 46);

    p.setBrush(QColor(255, 255, 255, 150));
    for (int i = 0; i < 3; ++i) {
        // A cloud takes one of ten columns, the last at x = 1110, where its 150 pixels still fit
        // the width of 1280. The step of 4 keeps the three clouds in different columns: listing 1,
        // shot 0 uses columns 5, 9 and 3.
        const qreal x = 120 + ((listing * 5 + shot * 3 + i * 4) % 10) * 110;
        const qreal y = 70 + i * 45;
        p.drawEllipse(QRectF(x, y, 150, 34));
        p.drawEllipse(QRectF(x + 40, y - 18, 90, 40));
    }
    p.fillRect(0, int(h * 0.55), w, int(h * 0.2), s.sea);
    p.setBrush(QColor(255, 255, 255, 70));
    // The streaks cycle through three rows 22 pixels apart, and odd shots shift them 40 pixels to
    // the right.
    for (int i = 0; i < 7; ++i)
        p.drawRoundedRect(QRectF(60 + i * 180 + 40 * (shot % 2), h * 0.6 + (i % 3) * 22, 120, 5), 2, 2);
    QPainterPath shore;
    shore.moveTo(0, h * 0.75);
    shore.cubicTo(w * 0.3, h * 0.70, w * 0.6, h * 0.80, w, h * 0.73);
    shore.lineTo(w, h);
    shore.lineTo(0, h);
    shore.closeSubpath();
    p.setBrush(s.sand);
    p.drawPath(shore);

    // The building: a villa, a hall, a pool deck, a board or a cabana.
    const QColor wall("#f5efe4"), roof("#8a4b2f"), glass("#9fc9df");
    // The ground line, at y = 624. The buildings are measured up from it by subtraction, so moving
    // it moves all of them and the palms together.
    const qreal base = h * 0.78;
    switch (building) {
    case Building::Villa: {   // a pitched roof
        p.setBrush(wall);
        p.drawRect(QRectF(720, base - 210, 380, 210));
        p.setBrush(roof);
        p.drawPolygon(QPolygonF({QPointF(690, base - 210), QPointF(910, base - 320), QPointF(1130, base - 210)}));
        p.setBrush(glass);
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(750 + i * 120, base - 170, 80, 70));
        p.drawRect(QRectF(880, base - 90, 60, 90));
        break;
    }
    case Building::Hall: {   // a long hall
        p.setBrush(wall);
        p.drawRect(QRectF(480, base - 170, 700, 170));
        p.setBrush(roof);
        p.drawRect(QRectF(460, base - 195, 740, 30));
        p.setBrush(glass);
        for (int i = 0; i < 6; ++i)
            p.drawRect(QRectF(510 + i * 112, base - 140, 70, 110));
        break;
    }
    case Building::Pool: {   // the pool deck
        p.setBrush(QColor("#d9d2c5"));
        p.drawRect(QRectF(300, base - 40, 900, 60));
        p.setBrush(QColor("#33c3d6"));
        p.drawRoundedRect(QRectF(340, base - 30, 820, 36), 10, 10);
        p.setBrush(QColor("#ffffff"));
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(380 + i * 200, base + 30, 120, 18), 6, 6);
        break;
    }
    case Building::Board: {   // a surfboard planted in the sand
        p.setBrush(QColor("#ef6c3a"));
        // A corner radius of half the 70-pixel width makes the ends fully round. The board reaches
        // 20 pixels below the ground line, which makes it look planted rather than standing on the
        // sand.
        p.drawRoundedRect(QRectF(900, base - 300, 70, 320), 35, 35);
        p.setBrush(QColor("#ffffff"));
        p.drawRect(QRectF(932, base - 290, 6, 300));
        break;
    }
    case Building::Cabana: {
        p.setBrush(QColor("#7a5a3a"));
        p.drawRect(QRectF(760, base - 200, 14, 200));
        p.drawRect(QRectF(1046, base - 200, 14, 200));
        p.setBrush(QColor("#f7f1e3"));
        p.drawPolygon(QPolygonF({QPointF(730, base - 200), QPointF(910, base - 280), QPointF(1090, base - 200)}));
        break;
    }
    }
    // Palms on the side the building leaves free.
    const qreal palms = building == Building::Pool ? 1060 + 30 * (shot % 2) : 120 + 50 * ((listing + shot) % 3);
    // The palms come last so that they stand in front of the building. The second is shorter and
    // rooted 20 pixels lower.
    drawPalm(p, QPointF(palms, base + 40), 300);
    drawPalm(p, QPointF(palms + 180, base + 60), 230);
    // Painting has to be finished before the image is read for encoding.
    p.end();
    return encode(image, "JPG");
}

// ---------------------------------------------------------------- proofs

struct Slip {
    QString method;      // "GCash", "BPI ****4421"
    QString amount;      // already formatted
    QString reference;
    QString date;
    // The direction follows the money: a payment goes from the customer to the venue, a refund the
    // other way.
    QString from;
    QString to;
    QString note;        // a line under the figures
};

// Compares the start of the label, so "BPI ****4421" still gets the bank's colour. Case counts,
// and any other method falls back to a neutral grey.
QColor brandOf(const QString &method)
{
    if (method.startsWith(QLatin1String("GCash")))
        return QColor("#0b5bd3");
    if (method.startsWith(QLatin1String("Maya")))
        return QColor("#10b981");
    if (method.startsWith(QLatin1String("BDO")))
        return QColor("#1d3f8f");
    if (method.startsWith(QLatin1String("BPI")))
        return QColor("#b11f24");
    return QColor("#475569");
}

// A wallet's receipt as a phone shows it.
QImage receipt(const Slip &slip, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor("#f4f6fb"));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor brand = brandOf(slip.method);
    p.fillRect(0, 0, width, height / 4, brand);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The card starts at a sixth of the height, inside the coloured band that covers the top
    // quarter, so it overlaps the band's lower edge. Its own height is fixed at 680 pixels for
    // either image size.
    const QRectF card(40, height / 6.0, width - 80, 680);
    p.drawRoundedRect(card, 28, 28);
    p.setBrush(QColor("#22c55e"));
    p.drawEllipse(QPointF(width / 2.0, card.top() + 90), 46, 46);
    p.setPen(QPen(Qt::white, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(width / 2.0 - 20, card.top() + 90), QPointF(width / 2.0 - 4, card.top() + 108),
                              QPointF(width / 2.0 + 24, card.top() + 72)}));
    // The card and the tick are already drawn, so without fonts the receipt is still a
    // recognisable picture.
    if (canDrawText()) {
        p.setPen(Qt::white);
        p.setFont(font(40, QFont::Bold));
        p.drawText(QRectF(0, 40, width, 80), Qt::AlignCenter, slip.method);
        p.setPen(QColor("#0f172a"));
        p.setFont(font(34, QFont::DemiBold));
        p.drawText(QRectF(card.left(), card.top() + 160, card.width(), 50), Qt::AlignCenter,
                   QStringLiteral("Sent successfully"));
        p.setFont(font(64, QFont::Bold));
        p.drawText(QRectF(card.left(), card.top() + 220, card.width(), 90), Qt::AlignCenter, slip.amount);
        const QList<QPair<QString, QString>> rows{{QStringLiteral("To"), slip.to},
                                                  {QStringLiteral("From"), slip.from},
                                                  {QStringLiteral("Reference No."), slip.reference},
                                                  {QStringLiteral("Date"), slip.date}};
        // Offsets from the top of the card: the fourth row starts at 360 + 3 × 64 = 552 and ends
        // at 596, within the card's 680. A fifth row would still fit; a sixth would run past the
        // bottom.
        qreal y = card.top() + 360;
        for (const auto &[label, value] : rows) {
            p.setPen(QColor("#64748b"));
            p.setFont(font(26));
            p.drawText(QRectF(card.left() + 40, y, card.width() / 2 - 40, 44), Qt::AlignLeft | Qt::AlignVCenter, label);
            p.setPen(QColor("#0f172a"));
            p.setFont(font(26, QFont::DemiBold));
            // The value starts 80 pixels left of the centre to give long names room. Its right
            // edge falls 40 pixels inside the card, the same margin as the labels have on the
            // left.
            p.drawText(QRectF(card.center().x() - 80, y, card.width() / 2 + 40, 44),
                       Qt::AlignRight | Qt::AlignVCenter, value);
            y += 64;
        }
        if (!slip.note.isEmpty()) {
            p.setPen(QColor("#64748b"));
            p.setFont(font(22));
            p.drawText(QRectF(60, card.bottom() + 30, width - 120, 80), Qt::AlignCenter | Qt::TextWordWrap, slip.note);
        }
    }
    p.end();
    return image;
}

// A bank's confirmation, drawn on a page `w` device pixels wide.
void drawConfirmation(QPainter &p, int w, const QString &title, const Slip &slip)
{
    p.fillRect(0, 0, w, 110, brandOf(slip.method));
    p.fillRect(60, 260, w - 120, 4, QColor("#e2e8f0"));
    // The coloured band and the rule are painted before this return, so a page without fonts is
    // not blank.
    if (!canDrawText())
        return;
    p.setPen(Qt::white);
    p.setFont(font(34, QFont::Bold));
    p.drawText(QRect(60, 0, w - 120, 110), Qt::AlignVCenter | Qt::AlignLeft, slip.method);
    p.setPen(QColor("#0f172a"));
    p.setFont(font(30, QFont::DemiBold));
    p.drawText(QRect(60, 150, w - 120, 60), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setFont(font(22));
    p.setPen(QColor("#475569"));
    p.drawText(QRect(60, 205, w - 120, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Transaction completed"));
    const QList<QPair<QString, QString>> rows{{QStringLiteral("Amount"), slip.amount},
                                              {QStringLiteral("From"), slip.from},
                                              {QStringLiteral("To"), slip.to},
                                              {QStringLiteral("Reference"), slip.reference},
                                              {QStringLiteral("Date"), slip.date}};
    // Rows start below the rule at 260 and are 56 pixels apart. Five of them bring y to 580, which
    // puts the note at 610; it moves down by itself if a row is added.
    int y = 300;
    for (const auto &[label, value] : rows) {
        p.setPen(QColor("#64748b"));
        p.setFont(font(22));
        p.drawText(QRect(60, y, 260, 40), Qt::AlignLeft | Qt::AlignVCenter, label);
        p.setPen(QColor("#0f172a"));
        p.setFont(font(22, QFont::DemiBold));
        // From x = 320 a width of w - 380 ends at w - 60, matching the left margin of 60.
        p.drawText(QRect(320, y, w - 380, 40), Qt::AlignLeft | Qt::AlignVCenter, value);
        y += 56;
    }
    if (!slip.note.isEmpty()) {
        p.setPen(QColor("#64748b"));
        p.setFont(font(18));
        p.drawText(QRect(60, y + 30, w - 120, 120), Qt::AlignLeft | Qt::TextWordWrap, slip.note);
    }
}

// The same as a one-page A5 PDF.
QByteArray confirmationPdf(const QString &title, const Slip &slip)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Velmora stand-in"));
    writer.setPageSize(QPageSize(QPageSize::A5));
    // Set before the painter starts and before the width is read, because both depend on it.
    // drawConfirmation places everything in device pixels, so another resolution would change the
    // size of its layout on the paper.
    writer.setResolution(144);
    QPainter p(&writer);
    drawConfirmation(p, writer.width(), title, slip);
    // Ending the painter writes the rest of the PDF into the buffer; until then `bytes` holds an
    // incomplete document.
    p.end();
    buffer.close();
    return bytes;
}

// The extension decides, in either case of letters, and a name with any other ending or none
// counts as JPEG. addProof draws by this same answer, so the declared type and the content agree.
QByteArray contentTypeOf(const QString &name)
{
    if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return "application/pdf";
    if (name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return "image/png";
    return "image/jpeg";
}

// The proof file `name` showing `slip`, made on its first fetch.
void addProof(FileStore &files, const QString &name, const QString &title, const Slip &slip)
{
    const QByteArray type = contentTypeOf(name);
    // The closure runs after this function and its caller's loop have moved on, so it holds its
    // own copies of the type, title and slip. References would dangle by the first fetch.
    files.putLazy(name, type, [type, title, slip] {
        if (type == "application/pdf")
            return confirmationPdf(title, slip);
        if (type == "image/png")
            return encode(receipt(slip, 720, 1480), "PNG");   // a phone's screenshot
        // JPEG is the remaining case, as it is in contentTypeOf. A new type added there needs a
        // branch here too, or its files would carry JPEG content.
        return encode(receipt(slip, 900, 1400), "JPG");
    });
}

} // namespace

// Only the title comes from the caller; the transfer shown is a fixed sample, independent of the
// seeded records.
QByteArray demoDocument(const QString &title)
{
    return confirmationPdf(title, Slip{QStringLiteral("BPI"), demo::moneyText(1500, {}), QStringLiteral("BPI-0000-0001"),
                                       QStringLiteral("2025-03-05"), QStringLiteral("Casa Alon Resort"),
                                       QStringLiteral("A customer"), {}});
}

// Registers the files without drawing any. It reads the listings, submissions and refunds, so it
// must run after they are seeded. The closures keep copies of what they show, so a later change to
// a record does not alter a file already registered.
void addDemoFiles(FileStore &files, const DemoData &d)
{
    // Counts every listing, including those without photos, so the number is the position in the
    // seeded list.
    int listing = 0;
    for (const QJsonObject &entity : d.entities) {
        const QJsonArray images = entity.value("images").toArray();
        const Building building = buildingOf(entity);
        for (int shot = 0; shot < images.size(); ++shot) {
            // The stored image path is the key of the file, so the record and the file store refer
            // to a photo by the same name. The indices are captured by value because the loops go
            // on changing them.
            files.putLazy(images[shot].toString(), "image/jpeg",
                          [building, listing, shot] { return listingPhoto(building, listing, shot); });
        }
        ++listing;
    }

    // A submission without a proof name has no file to offer, and a purged one has lost its file,
    // so neither is registered.
    for (const QJsonObject &s : d.submissions) {
        if (s.value("proof_name").toString().isEmpty() || s.value("proof_purged").toBool())
            continue;
        const QString currency = s.value("currency").toString();
        const Slip slip{s.value("method_label").toString(), demo::moneyText(s.value("amount").toDouble(), currency),
                        s.value("reference_no").toString(), s.value("paid_on").toString(),
                        s.value("payer_name").toString(), d.tenantName,
                        QStringLiteral("Keep this receipt as your proof of payment.")};
        // The name from paymentProofFile also picks the format: its extension decides between PDF,
        // PNG and JPEG in addProof.
        addProof(files, paymentProofFile(s), QStringLiteral("Transfer confirmation"), slip);
    }

    for (const QJsonObject &r : d.refunds) {
        // Both the flag and a name are required; a refund without them, such as one settled with
        // no proof attached, gets no file.
        if (!r.value("has_proof").toBool() || r.value("proof_name").toString().isEmpty())
            continue;
        // Sender and receiver are swapped compared with the payments above: the venue pays, and
        // the booking's contact receives. The note ties the transfer to its booking by reference.
        const Slip slip{r.value("method_label").toString(), demo::moneyText(r.value("amount").toDouble(), r.value("currency").toString()),
                        r.value("reference_no").toString(), r.value("sent_on").toString(), d.tenantName,
                        r.value("contact_name").toString(),
                        QStringLiteral("Refund for booking %1.").arg(r.value("reservation_ref").toString())};
        addProof(files, refundProofFile(r), QStringLiteral("Refund sent"), slip);
    }
}

} // namespace brivel::standin
