#include "facelabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>
#include <QTextOption>
#include <QWindow>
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

// Where the outline is drawn, around the text: every side and corner, one pixel of the
// face away.
constexpr std::array<QPoint, 8> outlineOffsets()
{
    constexpr int w = FaceLabel::kOutlineWidth;
    return {QPoint(-w, -w), QPoint(0, -w), QPoint(w, -w), QPoint(-w, 0),
            QPoint(w, 0),   QPoint(-w, w), QPoint(0, w),  QPoint(w, w)};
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

// What a screen reader hears of the face: static text, named by the text it shows.
class FaceAccessible final : public QAccessibleWidget
{
public:
    explicit FaceAccessible(FaceLabel *face) : QAccessibleWidget(face, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const FaceLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *faceAccessible(const QString &, QObject *object)
{
    if (auto *face = qobject_cast<FaceLabel *>(object))
        return new FaceAccessible(face);
    return nullptr;
}

} // namespace

FaceLabel::FaceLabel(QWidget *parent) : QWidget(parent)
{
    static const bool readable = [] {
        QAccessible::installFactory(faceAccessible);
        return true;
    }();
    Q_UNUSED(readable);
    // The face fills its background itself, with the painter that draws its text: a frame
    // then takes one painter instead of two.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

FaceLabel::~FaceLabel()
{
    // The surface paints with the label; it goes first.
    delete m_surface.data();
}

bool FaceLabel::fontDigitsAlike() const
{
    // Measured when first asked for: a face made with its parent's font and given its own
    // at once would measure twice before its first frame.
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
    if (face == m_text)
        return;
    if (m_layout && sameForm(face, m_layout->text) && canKeepGlyphs()) {
        const QString before = m_text;
        setTextShown(face);
        showDigits(before);
        return;
    }
    m_layout.reset();
    dropDigitImages();
    setTextShown(face);
    if (!fontDigitsAlike() || m_fittedForm.isEmpty() || !sameForm(face, m_fittedForm))
        fitToText();
    showWhole();
    // A form shown once may be gone at the next frame (a new minute's digit count); its
    // glyphs are kept when it comes again, which also keeps the layout out of the start.
    const bool seenBefore = !m_lastPlainForm.isEmpty() && sameForm(face, m_lastPlainForm);
    m_lastPlainForm = face;
    if (!seenBefore || (!m_refusedForm.isEmpty() && sameForm(face, m_refusedForm)))
        return;
    m_layout = layOut(face);
    if (!m_layout) {
        m_refusedForm = face;
        return;
    }
    // The pictures are made with the layout, while the face is being made anew anyway.
    if (m_surface && m_surface->holdsFace())
        makeDigitImages();
}

void FaceLabel::setLook(const Look &look)
{
    if (look == m_look)
        return;
    const bool surfaceChanges = look.seeThrough != m_look.seeThrough;
    m_look = look;
    // The glyphs reach farther with an outline: the layout and the pictures are made anew.
    m_layout.reset();
    m_refusedForm.clear();
    dropDigitImages();
    setAttribute(Qt::WA_OpaquePaintEvent, !m_look.seeThrough);
    if (surfaceChanges && m_surface) {
        // Pixels with an alpha channel, or without: a window of another kind.
        delete m_surface.data();
        if (isVisible()) {
            takeSurface();
            if (m_surface)
                m_surface->show();
        }
    }
    showWhole();
}

void FaceLabel::setTextShown(const QString &face)
{
    m_text = face;
    if (QAccessible::isActive() && accessibleName().isEmpty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void FaceLabel::fitToText()
{
    setFixedSize(sizeHint());
    m_fittedForm = fontDigitsAlike() ? form(m_text) : QString();
}

QSize FaceLabel::sizeHint() const
{
    // Measured as a plain label measures its plain text: from the left, tabs expanded, in
    // a box as wide as a label's.
    const QMargins margins = contentsMargins();
    const QSize extra(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QRect text =
        fontMetrics().boundingRect(0, 0, 2000 - extra.width(), 2000, Qt::TextExpandTabs, m_text);
    return text.size() + extra;
}

QSize FaceLabel::minimumSizeHint() const
{
    // The face is never wrapped.
    return sizeHint();
}

bool FaceLabel::keepsLayout() const
{
    return m_layout && sameForm(m_layout->text, m_text) && canKeepGlyphs();
}

bool FaceLabel::showsDigitImages() const
{
    return keepsLayout() && m_digitImages && m_surface && m_digitImages->pixels() == m_surface->pixels();
}

void FaceLabel::showDigits(const QString &before)
{
    if (!m_surface) {
        // Drawn now rather than from a posted request: at sixty frames a second the
        // request would wake the event loop once more for every frame.
        repaint(changedRect(before, m_text));
        return;
    }
    if (m_surface->holdsFace()) {
        if (!m_digitImagesTried)
            makeDigitImages();
        if (showsDigitImages()) {
            m_pieces.clear();
            m_digitImages->piecesFor(before, m_text, m_pieces);
            m_surface->showPieces(m_pieces);
            return;
        }
    }
    m_surface->showRect(changedRect(before, m_text));
}

void FaceLabel::showWhole()
{
    if (m_surface)
        m_surface->showRect(rect());
    else
        update();
}

void FaceLabel::makeDigitImages()
{
    m_digitImagesTried = true;
    const FaceLayout &layout = *m_layout;
    const QPointF origin = lineOrigin();
    std::vector<qsizetype> indexes;
    std::vector<QRectF> reaches;
    for (const DigitPlace &place : layout.digits) {
        indexes.push_back(place.index);
        reaches.push_back(layout.reach[place.run][place.glyph].translated(origin));
    }
    // Each picture is cut from the face as a plain label paints it.
    QString text = m_text;
    const auto paintDigits = [this, &indexes, &text](QPainter &painter, std::span<const int> digits) {
        for (size_t i = 0; i < digits.size(); ++i)
            text[indexes[i]] = QChar(u'0' + digits[i]);
        paintText(painter, rect(), text);
    };
    m_digitImages = DigitImages::make(indexes, reaches, m_surface->pixels(), paintDigits);
}

void FaceLabel::dropDigitImages()
{
    m_digitImages.reset();
    m_digitImagesTried = false;
}

void FaceLabel::takeSurface()
{
    if (m_surface)
        return;
    QWindow *host = window()->windowHandle();
    if (!host)
        return;
    m_surface = new FaceSurface(
        [this](QPainter &painter, const QRect &rect) {
            putDigits();
            paintFace(painter, rect);
        },
        host);
    if (m_look.seeThrough) {
        // Made before the surface's native window: its pixels take an alpha channel.
        QSurfaceFormat format = m_surface->format();
        format.setAlphaBufferSize(8);
        m_surface->setFormat(format);
    }
    connect(m_surface, &FaceSurface::pixelsChanged, this, &FaceLabel::dropDigitImages);
    placeSurface();
}

void FaceLabel::placeSurface()
{
    if (m_surface)
        m_surface->setGeometry(QRect(mapTo(window(), QPoint(0, 0)), size()));
}

bool FaceLabel::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
        takeSurface();
        if (m_surface)
            m_surface->show();
        break;
    case QEvent::Hide:
        if (m_surface)
            m_surface->hide();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        placeSurface();
        break;
    case QEvent::ParentChange:
        // Another window: the surface goes with the old one, and a new one is made in the new.
        delete m_surface.data();
        dropDigitImages();
        if (isVisible()) {
            takeSurface();
            if (m_surface)
                m_surface->show();
        }
        break;
    case QEvent::ContentsRectChange:
        // The kept line moves with the contents.
        dropDigitImages();
        showWhole();
        break;
    default:
        break;
    }
    return handled;
}

void FaceLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
        m_digitsAlike.reset();
        m_fittedForm.clear();
        [[fallthrough]];
    case QEvent::EnabledChange:
    case QEvent::StyleChange:
        m_layout.reset();
        m_refusedForm.clear();
        dropDigitImages();
        showWhole();
        break;
    case QEvent::PaletteChange:
    case QEvent::LayoutDirectionChange:
        dropDigitImages();
        showWhole();
        break;
    default:
        break;
    }
}

QPointF FaceLabel::lineOrigin() const
{
    const QRect r = contentsRect();
    return QPointF(r.x() + (r.width() - m_layout->advance) / 2, r.y() + (r.height() - m_layout->height) / 2);
}

void FaceLabel::paintEvent(QPaintEvent *event)
{
    putDigits();
    QPainter painter(this);
    paintFace(painter, event->rect());
}

void FaceLabel::paintFace(QPainter &painter, const QRect &rect) const
{
    // Scaled (more than one device pixel to a pixel of the face), glyphs drawn from the kept
    // line do not land on the very pixels a plain label's do: there the text is painted as
    // the label paints it.
    // An outline drawn from the kept glyphs lands a fraction of a pixel off the plain
    // paint's in places: outlined, the text is painted (the digits' pictures are cut from
    // the plain paint all the same).
    if (keepsLayout() && !m_look.outline && painter.device()->devicePixelRatio() == 1) {
        paintGlyphs(painter, rect, m_layout->runs);
        return;
    }
    paintText(painter, rect, m_text);
}

void FaceLabel::paintText(QPainter &painter, const QRect &rect, const QString &text) const
{
    // A painter of the surface has not been set up for the label as a widget's has.
    painter.setFont(font());
    painter.setLayoutDirection(layoutDirection());
    paintBackground(painter, rect);
    // As a plain label with its text centred draws it.
    QStyleOption option;
    option.initFrom(this);
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = int(QStyle::visualAlignment(direction, Qt::AlignCenter)) | Qt::TextExpandTabs |
                      (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    if (m_look.outline) {
        QPalette outline = option.palette;
        outline.setColor(foregroundRole(), *m_look.outline);
        // The outline is cut by the face's edges alone, not by the rectangle it is drawn in.
        for (const QPoint off : outlineOffsets())
            style()->drawItemText(&painter, contentsRect().translated(off), flags | Qt::TextDontClip, outline,
                                  isEnabled(), text, foregroundRole());
    }
    style()->drawItemText(&painter, contentsRect(), flags, option.palette, isEnabled(), text,
                          foregroundRole());
}

void FaceLabel::paintBackground(QPainter &painter, const QRect &rect) const
{
    if (!m_look.seeThrough) {
        painter.fillRect(rect, palette().brush(backgroundRole()));
        return;
    }
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect, Qt::transparent);
    painter.setCompositionMode(mode);
}

void FaceLabel::paintGlyphs(QPainter &painter, const QRect &rect, const QList<QGlyphRun> &runs) const
{
    paintBackground(painter, rect);
    // In the pen the style gives an enabled label's text.
    painter.setPen(QPen(palette().brush(foregroundRole()), 1));
    const QPointF origin = lineOrigin();
    // A new digit repaints little more than itself: only the glyphs that reach into the
    // repainted rectangle are drawn.
    const QRectF repainted = QRectF(rect).translated(-origin);
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const QGlyphRun &run = runs[r];
        const QList<QRectF> &reach = m_layout->reach[r];
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        QList<quint32> someGlyphs;
        QList<QPointF> somePositions;
        for (qsizetype g = 0; g < glyphs.size(); ++g) {
            if (reach[g].intersects(repainted)) {
                someGlyphs.append(glyphs[g]);
                somePositions.append(positions[g]);
            }
        }
        if (someGlyphs.size() == glyphs.size()) {
            painter.drawGlyphRun(origin, run);
        } else if (!someGlyphs.isEmpty()) {
            QGlyphRun some = run;
            some.setGlyphIndexes(someGlyphs);
            some.setPositions(somePositions);
            painter.drawGlyphRun(origin, some);
        }
    }
}

bool FaceLabel::canKeepGlyphs() const
{
    // A disabled face is drawn by the style with an etched or dithered look.
    return fontDigitsAlike() && isEnabled();
}

std::optional<FaceLabel::FaceLayout> FaceLabel::layOut(const QString &face) const
{
    if (!canKeepGlyphs() || face.isRightToLeft())
        return std::nullopt;
    std::vector<qsizetype> indexes;
    for (qsizetype i = 0; i < face.size(); ++i) {
        // Line breaks and tabs are laid out by the plain way alone.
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
            DigitPlace place{0, r, g, {}, {}};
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
    // Antialiasing touches the pixels that a glyph's outline crosses; the digits' outline
    // reaches farther.
    const qreal past = 1 + (m_look.outline ? kOutlineWidth : 0);
    const auto bounds = [past](const QGlyphRun &run, quint32 glyph, QPointF at) {
        return run.rawFont().boundingRect(glyph).translated(at).adjusted(-past, -past, past, past);
    };
    QList<QList<QRectF>> reach;
    for (const QGlyphRun &run : line->runs) {
        QList<QRectF> runReach;
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype g = 0; g < glyphs.size(); ++g)
            runReach.append(bounds(run, glyphs[g], positions[g]));
        reach.append(runReach);
    }
    for (DigitPlace &place : places) {
        const QGlyphRun &run = line->runs[place.run];
        const QPointF at = run.positions()[place.glyph];
        QRectF &placeReach = reach[place.run][place.glyph];
        for (int d = 0; d < 10; ++d) {
            place.bounds[d] = bounds(run, place.glyphs[d], at);
            placeReach |= place.bounds[d];
        }
    }
    return FaceLayout{
        face, line->advance, line->height, std::move(line->runs), std::move(reach), std::move(places)};
}

QRect FaceLabel::changedRect(const QString &from, const QString &to) const
{
    QRectF changed;
    for (const DigitPlace &place : m_layout->digits) {
        const QChar was = from[place.index];
        const QChar now = to[place.index];
        if (now != was)
            changed |= place.bounds[was.unicode() - u'0'] | place.bounds[now.unicode() - u'0'];
    }
    return changed.translated(lineOrigin()).toAlignedRect() & rect();
}

void FaceLabel::putDigits()
{
    if (!m_layout || m_layout->text == m_text || !sameForm(m_layout->text, m_text))
        return;
    FaceLayout &layout = *m_layout;
    qsizetype run = -1;
    QList<quint32> glyphs;
    for (const DigitPlace &place : layout.digits) {
        const QChar now = m_text[place.index];
        if (now == layout.text[place.index])
            continue;
        if (place.run != run) {
            if (run >= 0)
                layout.runs[run].setGlyphIndexes(glyphs);
            run = place.run;
            glyphs = layout.runs[run].glyphIndexes();
        }
        glyphs[place.glyph] = place.glyphs[now.unicode() - u'0'];
    }
    if (run >= 0)
        layout.runs[run].setGlyphIndexes(glyphs);
    layout.text = m_text;
}

} // namespace ravix
