#include "facelabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace ravix {

namespace {

// Whether every digit is as wide as 0, reaches as far past its advance when it ends the
// text, and no pair of digits or colons is kerned, so that a face is as wide as any other
// of its form.
bool digitsAlike(const QFont &font)
{
    const QFontMetricsF metrics(font);
    const QString chars = QStringLiteral("0123456789:");
    const qreal digit = metrics.horizontalAdvance(QLatin1Char('0'));
    // A glyph reaching past its advance at the end of a line widens the line by as much.
    const auto overhang = [&metrics](QChar c) { return std::min(metrics.rightBearing(c), qreal(0)); };
    const qreal digitOverhang = overhang(QLatin1Char('0'));
    for (QChar c : chars.first(10)) {
        if (metrics.horizontalAdvance(c) != digit || overhang(c) != digitOverhang)
            return false;
    }
    for (QChar a : chars) {
        for (QChar b : chars) {
            if (metrics.horizontalAdvance(QString(a) + b) !=
                metrics.horizontalAdvance(a) + metrics.horizontalAdvance(b))
                return false;
        }
    }
    return true;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// One line of text laid out as a label lays out its plain text: from the left, left to
// right, never wrapped.
struct Line
{
    QList<QGlyphRun> runs;
    qreal advance = 0;
    qreal height = 0;
};

std::optional<Line> layOutLine(const QString &text, const QFont &font, const QPaintDevice *device)
{
    QTextLayout layout(text, font, device);
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return std::nullopt;
    }
    // Wide enough that no text is ever wrapped.
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    const bool more = layout.createLine().isValid();
    layout.endLayout();
    if (more)
        return std::nullopt;
    // The line's own height(), rounded up to whole pixels, is not what the label centres.
    return Line{layout.glyphRuns(), line.horizontalAdvance(), line.ascent() + line.descent()};
}

bool sameGlyphPlaces(const QList<QGlyphRun> &a, const QList<QGlyphRun> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype r = 0; r < a.size(); ++r) {
        if (a[r].rawFont() != b[r].rawFont() || a[r].positions() != b[r].positions() ||
            a[r].glyphIndexes().size() != b[r].glyphIndexes().size())
            return false;
    }
    return true;
}

} // namespace

FaceLabel::FaceLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
}

bool FaceLabel::fontDigitsAlike() const
{
    // Measured when first asked for: a label made with its parent's font and given the
    // face's own at once would measure twice before its first frame.
    if (!m_digitsAlike)
        m_digitsAlike = digitsAlike(font());
    return *m_digitsAlike;
}

QString FaceLabel::form(const QString &text)
{
    QString f = text;
    for (QChar &c : f) {
        if (isDigit(c))
            c = u'0';
    }
    return f;
}

bool FaceLabel::sameForm(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && !(isDigit(a[i]) && isDigit(b[i])))
            return false;
    }
    return true;
}

void FaceLabel::showFace(const QString &face)
{
    if (m_layout && sameForm(face, m_layout->text)) {
        putDigits(face);
        setText(face);
        return;
    }
    m_layout.reset();
    // A label of fixed size asks its parent for no new layout when its text changes.
    setText(face);
    if (!fontDigitsAlike() || m_fittedForm.isEmpty() || !sameForm(face, m_fittedForm))
        fitToText();
    // A form shown once may be gone at the next frame (a new minute's digit count); its
    // glyphs are kept when it comes again, which also keeps the layout out of the start.
    const bool seenBefore = !m_lastPlainForm.isEmpty() && sameForm(face, m_lastPlainForm);
    m_lastPlainForm = face;
    if (!seenBefore || (!m_refusedForm.isEmpty() && sameForm(face, m_refusedForm)))
        return;
    m_layout = layOut(face);
    if (!m_layout)
        m_refusedForm = face;
}

void FaceLabel::fitToText()
{
    // A label's size hint is never less than its minimum size: the old fixed size goes first.
    setMinimumSize(0, 0);
    setFixedSize(sizeHint());
    m_fittedForm = fontDigitsAlike() ? form(text()) : QString();
}

bool FaceLabel::drawsKeptGlyphs() const
{
    return m_layout && m_layout->text == text() && canKeepGlyphs();
}

void FaceLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
        m_digitsAlike.reset();
        m_fittedForm.clear();
        [[fallthrough]];
    case QEvent::EnabledChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ContentsRectChange:
        m_layout.reset();
        m_refusedForm.clear();
        break;
    default:
        break;
    }
}

void FaceLabel::paintEvent(QPaintEvent *event)
{
    if (!drawsKeptGlyphs()) {
        QLabel::paintEvent(event);
        return;
    }
    // Centred in the label as the label centres its text, in the pen the style gives an
    // enabled label's text.
    const QRect r = contentsRect();
    const QPointF origin(r.x() + (r.width() - m_layout->advance) / 2,
                         r.y() + (r.height() - m_layout->height) / 2);
    QPainter painter(this);
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    for (const QGlyphRun &run : m_layout->runs)
        painter.drawGlyphRun(origin, run);
}

bool FaceLabel::canKeepGlyphs() const
{
    // The label's text stands centred in the whole label, drawn by the style without an
    // etched or dithered look.
    return fontDigitsAlike() && isEnabled() && frameWidth() == 0 && margin() == 0 && indent() <= 0 &&
           !wordWrap() && alignment() == Qt::AlignCenter && textFormat() == Qt::PlainText &&
           buddy() == nullptr && layoutDirection() == Qt::LeftToRight;
}

std::optional<FaceLabel::FaceLayout> FaceLabel::layOut(const QString &face) const
{
    if (!canKeepGlyphs() || face.isRightToLeft())
        return std::nullopt;
    std::vector<qsizetype> indexes;
    for (qsizetype i = 0; i < face.size(); ++i) {
        // Line breaks and tabs are the label's own business.
        if (face[i] < u' ')
            return std::nullopt;
        if (isDigit(face[i]))
            indexes.push_back(i);
    }
    if (indexes.empty())
        return std::nullopt;
    const QFont shown(font(), this);
    std::optional<Line> line = layOutLine(face, shown, this);
    if (!line)
        return std::nullopt;

    // The form with every digit alike, for each digit: its glyphs must stand where the
    // face's do, so that only the glyphs at the digits' places differ.
    std::array<QList<QGlyphRun>, 10> alike;
    for (int d = 0; d < 10; ++d) {
        QString text = face;
        for (qsizetype i : indexes)
            text[i] = QChar(u'0' + d);
        std::optional<Line> other = layOutLine(text, shown, this);
        if (!other || other->advance != line->advance || other->height != line->height ||
            !sameGlyphPlaces(other->runs, line->runs))
            return std::nullopt;
        alike[d] = std::move(other->runs);
    }
    // The digits' places are the glyphs that are not the same for every digit, in the order
    // they stand on the line, which is the text's.
    std::vector<DigitPlace> places;
    for (qsizetype r = 0; r < line->runs.size(); ++r) {
        const qsizetype count = line->runs[r].glyphIndexes().size();
        for (qsizetype g = 0; g < count; ++g) {
            DigitPlace place{0, r, g, {}};
            bool varies = false;
            for (int d = 0; d < 10; ++d) {
                place.glyphs[d] = alike[d][r].glyphIndexes()[g];
                varies = varies || place.glyphs[d] != place.glyphs[0];
            }
            if (varies)
                places.push_back(place);
        }
    }
    if (places.size() != indexes.size())
        return std::nullopt;
    std::stable_sort(places.begin(), places.end(), [&line](const DigitPlace &a, const DigitPlace &b) {
        return line->runs[a.run].positions()[a.glyph].x() < line->runs[b.run].positions()[b.glyph].x();
    });
    for (size_t i = 0; i < places.size(); ++i) {
        places[i].index = indexes[i];
        // The face's own digit must be the glyph its layout shows there.
        const int digit = face[indexes[i]].unicode() - u'0';
        if (line->runs[places[i].run].glyphIndexes()[places[i].glyph] != places[i].glyphs[digit])
            return std::nullopt;
    }
    return FaceLayout{face, line->advance, line->height, std::move(line->runs), std::move(places)};
}

void FaceLabel::putDigits(const QString &face)
{
    FaceLayout &layout = *m_layout;
    qsizetype run = -1;
    QList<quint32> glyphs;
    for (const DigitPlace &place : layout.digits) {
        if (face[place.index] == layout.text[place.index])
            continue;
        if (place.run != run) {
            if (run >= 0)
                layout.runs[run].setGlyphIndexes(glyphs);
            run = place.run;
            glyphs = layout.runs[run].glyphIndexes();
        }
        glyphs[place.glyph] = place.glyphs[face[place.index].unicode() - u'0'];
    }
    if (run >= 0)
        layout.runs[run].setGlyphIndexes(glyphs);
    layout.text = face;
}

} // namespace ravix
