#include "sky/JobSheet.h"

#include "formats/SaveFile.h"
#include "sheet/SiteTimeZone.h"
#include "sky/OutageShade.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

namespace {

// The sheet's area in millimetres: A4 less 12 mm on every side.
constexpr double kMarginMm = 12;
constexpr double kWidthMm = 210 - 2 * kMarginMm;
constexpr double kHeightMm = 297 - 2 * kMarginMm;
constexpr double kPointsPerMm = 72 / 25.4;

const QColor kInk(0, 0, 0);
const QColor kGrey(90, 90, 90);
const QColor kRule(150, 150, 150);

// Lays the sheet out in millimetres on a painter whose device has its own
// resolution: mm() gives device pixels, font() a type whose capitals stand
// sizeMm tall whatever the device.
class Layout {
public:
    Layout(QPainter& p, const QRectF& area)
        : m_p(p), m_origin(area.topLeft()), m_k(std::min(area.width() / kWidthMm, area.height() / kHeightMm))
    {
    }

    QRectF mm(double x, double y, double w, double h) const
    {
        return {m_origin.x() + x * m_k, m_origin.y() + y * m_k, w * m_k, h * m_k};
    }

    // A font of sizeMm em, in points of the device.
    void font(double sizeMm, bool bold = false)
    {
        QFont f = m_p.font();
        const int dpi = m_p.device() ? m_p.device()->logicalDpiY() : 72;
        f.setPointSizeF(sizeMm * m_k * kPointsPerMm * 25.4 / dpi);
        f.setBold(bold);
        m_p.setFont(f);
    }

    void text(const QRectF& r, const QString& s, int flags = Qt::AlignLeft | Qt::AlignVCenter, const QColor& c = kInk)
    {
        m_p.setPen(c);
        m_p.drawText(r, flags | Qt::TextSingleLine, s);
    }

    // Text that would spill out of r is drawn smaller until it fits.
    void fitted(const QRectF& r, const QString& s, double sizeMm, bool bold, int flags)
    {
        font(sizeMm, bold);
        const double width = QFontMetricsF(m_p.font(), m_p.device()).horizontalAdvance(s);
        if (width > r.width())
            font(sizeMm * r.width() / width, bold);
        text(r, s, flags);
    }

    void wrapped(const QRectF& r, const QString& s, const QColor& c = kInk)
    {
        m_p.setPen(c);
        m_p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, s);
    }

    void box(const QRectF& r, const QColor& fill = Qt::transparent)
    {
        m_p.setPen(QPen(kRule, 0.3 * m_k));
        m_p.setBrush(fill);
        m_p.drawRect(r);
        m_p.setBrush(Qt::NoBrush);
    }

    QPainter& painter() { return m_p; }

private:
    QPainter& m_p;
    QPointF m_origin;
    double m_k;  // device pixels per millimetre
};

QString OrDash(const QString& s)
{
    return s.isEmpty() ? QStringLiteral("\u2014") : s;
}

// One of the four large angles: its caption over its value.
void Angle(Layout& s, double x, double y, const QString& caption, const QString& value)
{
    constexpr double w = kWidthMm / 2 - 2, h = 30;
    s.box(s.mm(x, y, w, h));
    s.font(4.2);
    s.text(s.mm(x + 3, y + 1.5, w - 6, 7), caption, Qt::AlignLeft | Qt::AlignVCenter, kGrey);
    s.fitted(s.mm(x + 3, y + 9, w - 6, 19), OrDash(value), 13, true, Qt::AlignCenter);
}

void Outages(Layout& s, double x, double y, double w, const JobSheetContent& c)
{
    s.font(5, true);
    s.text(s.mm(x, y, w, 8), QStringLiteral("Interferência solar"));
    s.font(3.2);
    s.wrapped(s.mm(x, y + 8, w, 16), c.outageNote, kGrey);
    y += 25;
    const double cols[] = {0.31, 0.23, 0.23, 0.23};
    const QString heads[] = {QStringLiteral("Data"), QStringLiteral("Início"), QStringLiteral("Máximo"),
                             QStringLiteral("Fim")};
    constexpr double rowH = 7;
    auto row = [&](const QString (&cells)[4], bool bold, bool shaded) {
        if (shaded)
            s.box(s.mm(x, y, w, rowH), kPaperSeasonShade);
        double cx = x;
        for (int i = 0; i < 4; ++i) {
            s.fitted(s.mm(cx + 1, y, cols[i] * w - 2, rowH), cells[i], 4.2, bold, Qt::AlignLeft | Qt::AlignVCenter);
            cx += cols[i] * w;
        }
        y += rowH;
    };
    row(heads, true, false);
    const size_t room = c.record ? kJobSheetOutageRowsWithRecord : kJobSheetOutageRows;
    for (size_t i = 0; i < c.outages.size() && i < room; ++i) {
        const OutageRow& r = c.outages[i];
        const QString cells[] = {r.date, r.start, r.peak, r.end};
        row(cells, false, r.inSeason);
    }
    s.painter().setPen(QPen(kRule, 0));
    s.painter().drawLine(s.mm(x, y, w, 0).topLeft(), s.mm(x, y, w, 0).topRight());
}

// The customer, the readings and the notes, and the line the customer signs.
void Record(Layout& s, double y, double h, const JobSheetRecord& r)
{
    s.painter().setPen(QPen(kRule, 0));
    s.painter().drawLine(s.mm(0, y, kWidthMm, 0).topLeft(), s.mm(0, y, kWidthMm, 0).topRight());
    constexpr double lineH = 5.5, half = kWidthMm / 2;
    y += 1.5;
    s.fitted(s.mm(0, y, half + 20, lineH), QStringLiteral("Cliente: ") + OrDash(r.customer), 4.2, true,
             Qt::AlignLeft | Qt::AlignVCenter);
    s.fitted(s.mm(half + 22, y, half - 22, lineH), QStringLiteral("Telefone: ") + OrDash(r.phone), 4, false,
             Qt::AlignLeft | Qt::AlignVCenter);
    y += lineH;
    s.fitted(s.mm(0, y, kWidthMm, lineH), QStringLiteral("Endereço: ") + OrDash(r.address).replace(QLatin1Char('\n'), QLatin1String(", ")),
             4, false, Qt::AlignLeft | Qt::AlignVCenter);
    y += lineH;
    s.fitted(s.mm(0, y, half + 20, lineH), QStringLiteral("Instalador: ") + OrDash(r.installer), 4, false,
             Qt::AlignLeft | Qt::AlignVCenter);
    s.fitted(s.mm(half + 22, y, half - 22, lineH), QStringLiteral("Serviço: ") + OrDash(r.when), 4, false,
             Qt::AlignLeft | Qt::AlignVCenter);
    y += lineH;
    s.fitted(s.mm(0, y, kWidthMm, lineH), QStringLiteral("Leituras: ") + OrDash(r.readings), 4.2, true,
             Qt::AlignLeft | Qt::AlignVCenter);
    y += lineH;
    const double signatureTop = y + h - 5 * lineH - 8;
    s.font(3.6);
    s.wrapped(s.mm(0, y, kWidthMm, signatureTop - y - 1), QStringLiteral("Notas: ") + OrDash(r.notes));
    // The line to sign on, its caption under it.
    const double lineY = signatureTop + 3;
    s.painter().setPen(QPen(Qt::black, 0));
    s.painter().drawLine(s.mm(half, lineY, half, 0).topLeft(), s.mm(half, lineY, half, 0).topRight());
    s.font(3.4);
    s.text(s.mm(half, lineY + 0.5, half, 4.5), QStringLiteral("Assinatura do cliente"), Qt::AlignHCenter | Qt::AlignTop,
           kGrey);
}

} // namespace

std::vector<OutageRow> NextOutages(const std::vector<OutageRow>& rows, std::int64_t fromUtc, int count)
{
    std::vector<OutageRow> next;
    for (const OutageRow& r : rows) {
        if (static_cast<int>(next.size()) == count)
            break;
        if (r.endUtc >= fromUtc)
            next.push_back(r);
    }
    return next;
}

SeasonOutageRows SeasonOutages(const std::vector<OutageRow>& rows, const QDate& date, int count)
{
    const OutageSeason coming = SeasonNear(date);
    const OutageSeason after = SeasonAfter(coming);
    SeasonOutageRows out;
    bool anyAfter = false;
    for (const OutageSeason& season : {coming, after}) {
        for (const OutageRow& r : rows) {
            if (static_cast<int>(out.rows.size()) == count)
                break;
            if (!season.contains(r.peakDate))
                continue;
            out.rows.push_back(r);
            out.rows.back().inSeason = season.first == coming.first;
            anyAfter = anyAfter || season.first == after.first;
        }
    }
    if (out.rows.empty())
        out.seasons = QStringLiteral("Nenhum período de %1 nem de %2.").arg(SeasonText(coming), SeasonText(after));
    else if (anyAfter)
        out.seasons = QStringLiteral("Períodos de %1 (em destaque) e de %2.").arg(SeasonText(coming), SeasonText(after));
    else
        out.seasons = QStringLiteral("Períodos de %1.").arg(SeasonText(coming));
    return out;
}

void PaintJobSheet(QPainter& painter, const QRectF& area, const JobSheetContent& c)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Layout s(painter, area);

    s.font(6.5, true);
    s.text(s.mm(0, 0, kWidthMm, 10), QStringLiteral("Ficha de instalação"));
    s.font(4.5);
    const QChar sep = CurrentNumberLocale().dateSeparator;
    s.text(s.mm(0, 0, kWidthMm, 10), c.date.toString(QStringLiteral("dd%1MM%1yyyy").arg(sep)),
           Qt::AlignRight | Qt::AlignVCenter);
    s.fitted(s.mm(0, 11, kWidthMm, 10), OrDash(c.satellite), 6, true, Qt::AlignLeft | Qt::AlignVCenter);
    s.fitted(s.mm(0, 22, kWidthMm, 8), QStringLiteral("Local: ") + OrDash(c.place ? PlaceText(*c.place) : QString()), 4.5, false,
             Qt::AlignLeft | Qt::AlignVCenter);
    s.font(3.8);
    s.text(s.mm(0, 30, kWidthMm, 7), QStringLiteral("Horas do local: ")
                                                  + OrDash(TimeZoneCaption(c.zone, QDateTime(c.date, QTime(12, 0), c.zone))),
           Qt::AlignLeft | Qt::AlignVCenter, kGrey);

    constexpr double top = 40, right = kWidthMm / 2 + 2;
    Angle(s, 0, top, QStringLiteral("Azimute verdadeiro"), c.trueAzimuth);
    Angle(s, right, top, QStringLiteral("Azimute magnético (bússola)"), c.magneticAzimuth);
    Angle(s, 0, top + 33, QStringLiteral("Elevação"), c.elevation);
    Angle(s, right, top + 33, QStringLiteral("Polarização do LNB"), c.skew);

    constexpr double facts = top + 68;
    s.font(4.2);
    s.text(s.mm(0, facts, kWidthMm / 2, 8), QStringLiteral("Declinação magnética: ") + OrDash(c.declination));
    s.text(s.mm(right, facts, kWidthMm / 2, 8), QStringLiteral("Hora da sombra: ") + OrDash(c.shadowTime));
    s.font(4.2, true);
    s.wrapped(s.mm(0, facts + 9, kWidthMm, 14), c.line);

    // A saved job's lines take the foot; the chart gives up the room.
    constexpr double recordHeight = 42;
    const double lower = facts + 25, skySide = c.record ? 70 : 104;
    const double bottom = kHeightMm - 7 - (c.record ? recordHeight : 0);
    DrawSky(painter, s.mm(0, lower, skySide, skySide), c.sky);
    Outages(s, skySide + 4, lower, kWidthMm - skySide - 4, c);

    // The hand-set angles under the chart, beside the outage table, in the
    // room above the foot.
    s.font(3);
    s.wrapped(s.mm(0, lower + skySide + 1, skySide, bottom - (lower + skySide + 1)), c.aids.join(QLatin1Char('\n')));
    if (c.record)
        Record(s, bottom + 1, recordHeight - 1, *c.record);

    s.font(3);
    s.text(s.mm(0, kHeightMm - 6, kWidthMm, 6),
           QStringLiteral("Céu visto de cima: norte para cima, leste à direita. Gerado pelo Parvolin."),
           Qt::AlignLeft | Qt::AlignVCenter, kGrey);
    painter.restore();
}

void PaintJobSheet(QPagedPaintDevice& device, const JobSheetContent& content)
{
    QPainter painter(&device);
    PaintJobSheet(painter, QRectF(0, 0, device.width(), device.height()), content);
}

void WriteJobSheetPdf(const QString& fileName, const JobSheetContent& content)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Parvolin"));
        writer.setTitle(QStringLiteral("Ficha de instalação"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                         QPageLayout::Millimeter));
        PaintJobSheet(writer, content);
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw FileWriteError(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2")
                                 .arg(fileName, SystemErrorReason(errno))
                                 .toStdString());
    WriteAndCommit(file, buffer.data());
}
