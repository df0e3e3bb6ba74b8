// The clock's face: a label whose text may change sixty times a second (a face with
// milliseconds). The label takes the size of its text itself, and lays its text out for
// that only when the text's form changes: a digit put for a digit leaves the size as it
// was, in a font whose digits are all as wide and are not kerned among themselves. In any
// other font every new text is measured anew.
//
// Shaping a text anew at every frame costs more than drawing it. Once a text's form has
// been shown twice, the label keeps the glyphs of its layout, with the glyph of every
// digit at each digit's place, and a new text of that form only swaps the glyphs of the
// digits that changed; it is drawn where and as the label draws its text. Where that does
// not hold (a font whose digits differ in width, a frame, margin or other alignment), the
// label paints as any label does.
#pragma once

#include <QGlyphRun>
#include <QLabel>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace ravix {

class FaceLabel final : public QLabel
{
    Q_OBJECT
public:
    explicit FaceLabel(QWidget *parent = nullptr);

    // Shows the text, resizing the label when the text may need another size.
    void showFace(const QString &face);
    // Takes the size of the text as it is now (after a change of the font).
    void fitToText();
    // Whether the face now shown is drawn from the kept glyphs of its form.
    bool drawsKeptGlyphs() const;

protected:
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
    };
    // A text form laid out once, for the label's font, as one line from (0, 0).
    struct FaceLayout
    {
        QString text; // the text the glyphs now show
        qreal advance = 0;
        qreal height = 0;
        QList<QGlyphRun> runs;
        std::vector<DigitPlace> digits;
    };

    // Whether two texts differ in their digits alone.
    static bool sameForm(const QString &a, const QString &b);
    // The text with every digit as 0: texts of one form are as wide as each other when
    // the font's digits are.
    static QString form(const QString &text);
    // Whether the digits of the label's font are alike in width and unkerned, so that a
    // face keeps the size of any other of its form.
    bool fontDigitsAlike() const;
    // Whether the label draws its text as one line laid out by the font alone.
    bool canKeepGlyphs() const;
    // The layout of the face's form, or none where its digits cannot be swapped in place.
    std::optional<FaceLayout> layOut(const QString &face) const;
    void putDigits(const QString &face);

    QString m_fittedForm; // the form the size was taken for; empty: measure the next text
    mutable std::optional<bool> m_digitsAlike; // for the font; unknown until asked for
    std::optional<FaceLayout> m_layout;
    // The form of the last text painted the ordinary way, and one that cannot be kept (not
    // tried again until the font or the look changes).
    QString m_lastPlainForm;
    QString m_refusedForm;
};

} // namespace ravix
