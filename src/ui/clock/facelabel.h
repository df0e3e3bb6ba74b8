// The clock's face: a label whose text may change sixty times a second (a face with
// milliseconds). The label takes the size of its text itself, and lays its text out for
// that only when the text's form changes: a digit put for a digit leaves the size as it
// was, in a font whose digits are all as wide and are not kerned among themselves. In any
// other font every new text is measured anew.
#pragma once

#include <QLabel>
#include <QString>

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

protected:
    void changeEvent(QEvent *event) override;

private:
    // The text with every digit as 0: texts of one form are as wide as each other when
    // the font's digits are.
    static QString form(const QString &text);

    QString m_fittedForm; // the form the size was taken for; empty: measure the next text
    bool m_digitsAlike = false;
};

} // namespace ravix
