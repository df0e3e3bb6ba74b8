// The clock's face: a label whose text may change sixty times a second (a face with
// milliseconds). The label takes the size of its text itself, and lays its text out for
// that only when the text's form changes: a digit put for a digit leaves the size as it
// was, in a font whose digits are all as wide and are not kerned among themselves. In any
// other font every new text is measured anew.
//
// Painting a text costs shaping and glyph blending at every frame. Once a text's form has
// been shown twice, the label draws each digit place in every digit once, as the label
// itself would paint it (two neighbouring places whose ink meets in a column share that
// column, drawn for each pair of their digits), and from then on a new text of that form
// only copies the images of the digits that changed into its own picture of the face and
// straight onto the window's surface. Where a digit's image would not stand alone (a
// glyph reaching past its neighbour, a background that is not opaque, a frame or margin),
// the label paints as any label does.
#pragma once

#include <QImage>
#include <QLabel>
#include <QString>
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
    // Whether the face now shown is painted from the digits' images.
    bool paintsFromDigitImages() const;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // What the label's picture of a text depends on besides the text and the font.
    struct Look
    {
        QSize size;
        qreal ratio = 0;
        int dpiX = 0;
        int dpiY = 0;
        QRgb back = 0;
        QRgb text = 0;
        bool enabled = false;
        bool operator==(const Look &) const = default;
    };

    // Images of the face's digits, side by side in one strip: one place's ten digits, or,
    // where the ink of two neighbouring places meets in a few columns, those columns for
    // each of the hundred pairs of their digits. `rect` is where they stand on the face's
    // picture, in device pixels.
    struct DigitImages
    {
        qsizetype first = 0;   // the place's index in the text (the left one of a pair)
        qsizetype second = -1; // the right one of a pair
        QRect rect;
        QImage strip;
    };

    // The text with every digit as 0: texts of one form are as wide as each other when
    // the font's digits are.
    static QString form(const QString &text);
    static bool sameForm(const QString &a, const QString &b);

    // The label's picture of a text, painted as the label paints its text.
    QImage paintedText(const QString &text) const;
    bool canPaintFromImages() const;
    // Whether the digits of the label's font are alike in width and unkerned, so that a
    // face keeps the size of any other of its form.
    bool fontDigitsAlike() const;
    Look look() const;
    bool makeDigitImages(const QString &face);
    void dropDigitImages();
    // Puts the digits of a text of the picture's form into the picture; gives the
    // rectangle that changed, in device pixels.
    QRect putDigits(const QString &face);
    // Copies the changed rectangle of the picture straight onto the window's surface and
    // shows it there, without the widgets' painting; false where that cannot be done.
    bool putOnSurface(const QRect &changed);
    static void put(QImage &picture, const DigitImages &images, const QString &face);

    QString m_fittedForm; // the form the size was taken for; empty: measure the next text
    mutable std::optional<bool> m_digitsAlike; // for the font; unknown until asked for

    // The digit images, for m_imagesForm in the label's font, colours, size and pixel ratio.
    std::vector<DigitImages> m_images;
    QString m_imagesForm; // empty: no images
    QImage m_picture;     // the face as shown
    QString m_pictureText;
    Look m_imagesLook;
    // The format of the surface the label paints on, which the images take.
    QImage::Format m_surfaceFormat = QImage::Format_RGB32;
    // The form shown by the last text painted the ordinary way, and one whose images
    // could not stand alone (not tried again until the look changes).
    QString m_lastPlainForm;
    QString m_refusedForm;
    Look m_refusedLook;
};

} // namespace ravix
