// The clock's face: its text, whose digits may change sixty times a second (a face with
// milliseconds), painted as a plain centred label paints its text. The face takes the size
// of its text itself, and measures its text for that only when the text's form changes: a
// digit put for a digit leaves the size as it was, in a font whose digits are all as wide
// and are not kerned among themselves. In any other font every new text is measured anew.
//
// Shaping a text anew at every frame costs more than drawing it, and drawing it more than
// copying its pixels. Once a text's form has been shown twice, the face keeps its layout,
// with the glyph of every digit at each digit's place, and pictures of its digits
// (DigitImages), cut from faces painted as the plain label paints them. A new text of that
// form only copies the pictures of the digits that changed. Where the pictures cannot be
// made (digits so close that three of them touch one column), the face draws the glyphs
// that reach into the changed rectangle; where the form cannot be kept (a font whose
// digits differ in width, a text running right to left, a disabled face), it paints its
// whole text as any label does.
//
// On the screen the face is shown by a surface of its own (FaceSurface) lying over the
// label, so that a new text reaches the screen without the widgets' repaint. The label
// itself paints the same face wherever a widget is painted (a grab, the window before the
// surface is shown) and keeps the face's events, size and hint.
//
// The face fills itself with its palette's background, or, see-through, with nothing at
// all (transparent pixels, for a window whose pixels have an alpha channel). Its digits may
// have an outline: the text drawn in the outline's colour one pixel (of the face, so two
// device pixels at twice the scale) off to each side and corner, and then over it as
// always.
//
// Screen readers read the face as static text named by the text it shows.
#pragma once

#include "digitimages.h"
#include "facesurface.h"

#include <QColor>
#include <QGlyphRun>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

namespace ravix {

class FaceLabel final : public QWidget
{
    Q_OBJECT
public:
    explicit FaceLabel(QWidget *parent = nullptr);
    ~FaceLabel() override;

    QString text() const { return m_text; }
    // Shows the text, resizing the face when the text may need another size.
    void showFace(const QString &face);
    // Takes the size of the text as it is now (after a change of the font).
    void fitToText();
    // Whether the face keeps the layout of the form now shown, so that a new text of the
    // form swaps its digits in.
    bool keepsLayout() const;
    // Whether a new text of the form now shown reaches the screen as pictures of its digits.
    bool showsDigitImages() const;
    // The surface that shows the face on the screen, once the face's window is there.
    FaceSurface *surface() const { return m_surface; }

    // How the face is drawn beside its palette and font.
    struct Look
    {
        bool seeThrough = false;       // no background: transparent pixels
        std::optional<QColor> outline; // the digits' outline, none without
        bool operator==(const Look &) const = default;
    };
    void setLook(const Look &look);
    const Look &look() const { return m_look; }
    // How far the outline reaches past the text, in the face's pixels.
    static constexpr int kOutlineWidth = 1;

    // As large as a plain label with the same font and text wants to be.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // One digit of the text: the glyph it fills in the layout, and that glyph for each
    // digit 0 to 9.
    struct DigitPlace
    {
        qsizetype index = 0; // in the text
        qsizetype run = 0;
        qsizetype glyph = 0;
        std::array<quint32, 10> glyphs{};
        std::array<QRectF, 10> bounds{}; // of each digit's glyph, on the line
    };
    // A text form laid out once, for the face's font, as one line from (0, 0).
    struct FaceLayout
    {
        QString text; // the text the glyphs now show (of the form of the text shown)
        qreal advance = 0;
        qreal height = 0;
        QList<QGlyphRun> runs;
        // For each run, how far each of its glyphs may reach on the line: a digit's place
        // as far as any digit there reaches.
        QList<QList<QRectF>> reach;
        std::vector<DigitPlace> digits;
    };

    // Whether two texts differ in their digits alone.
    static bool sameForm(const QString &a, const QString &b);
    // The text with every digit as 0: texts of one form are as wide as each other when
    // the font's digits are.
    static QString form(const QString &text);
    // Whether the digits of the face's font are alike in width and unkerned, so that a
    // face keeps the size of any other of its form.
    bool fontDigitsAlike() const;
    // Whether the face's text can be drawn as one line laid out by the font alone.
    bool canKeepGlyphs() const;
    // The layout of the face's form, or none where its digits cannot be swapped in place.
    std::optional<FaceLayout> layOut(const QString &face) const;
    // Where the kept line starts: centred in the face as a label centres its text.
    QPointF lineOrigin() const;
    // The rectangle that the glyphs of the digits that differ between two texts of the kept
    // form cover, in either text.
    QRect changedRect(const QString &from, const QString &to) const;
    // Swaps the glyphs of the face's digits into the kept line, before the line is painted
    // (a frame shown from the digits' pictures leaves the line as it was).
    void putDigits();
    void setTextShown(const QString &face);

    // Paints a rectangle of the face: the kept glyphs where the face draws them, the text
    // as a plain label draws it otherwise.
    void paintFace(QPainter &painter, const QRect &rect) const;
    // Paints a rectangle of the face with a text as a plain label paints it.
    void paintText(QPainter &painter, const QRect &rect, const QString &text) const;
    // Fills a rectangle of the face with its background (or with nothing, see-through).
    void paintBackground(QPainter &painter, const QRect &rect) const;
    // Paints the kept line with these glyphs: only those that reach into the rectangle.
    void paintGlyphs(QPainter &painter, const QRect &rect, const QList<QGlyphRun> &runs) const;
    // Shows a new text of the kept form on the screen, from the text shown before: the
    // digits' pictures where there are, else a repaint of the changed rectangle.
    void showDigits(const QString &before);
    // Shows the whole face anew (a new form, a new look).
    void showWhole();
    // The surface over the label, made when the label's window is there.
    void takeSurface();
    void placeSurface();
    void makeDigitImages();
    void dropDigitImages();

    QString m_text;
    QString m_fittedForm; // the form the size was taken for; empty: measure the next text
    mutable std::optional<bool> m_digitsAlike; // for the font; unknown until asked for
    std::optional<FaceLayout> m_layout;
    // The form of the last text painted the ordinary way, and one that cannot be kept (not
    // tried again until the font or the look changes).
    QString m_lastPlainForm;
    QString m_refusedForm;

    Look m_look;
    QPointer<FaceSurface> m_surface;
    // The digits' pictures for the kept layout and the surface's pixels; tried once for each.
    std::optional<DigitImages> m_digitImages;
    bool m_digitImagesTried = false;
    std::vector<FaceSurface::Piece> m_pieces; // kept from frame to frame
};

} // namespace ravix
