// A window of the clock driven as its user drives it: each control is found by its
// objectName and worked with QTest (a click in its middle, keys typed into it, Tab to leave
// it), after the tab page that holds it has been brought to the front. The message boxes
// and the open-file dialog the window shows are answered the same way. Every dialog test
// works through one of these, so that a step reads as what the user does.
#pragma once

#include <QAnyStringView>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QMessageBox;

namespace ravix::test {

class DialogDriver
{
public:
    explicit DialogDriver(QWidget *window);

    QWidget *window() const { return m_window; }
    explicit operator bool() const { return m_window; }

    // The control named `name`, or nullptr (with a warning naming it) when there is none.
    QWidget *control(QAnyStringView name) const;
    template<typename T> T *find(QAnyStringView name) const
    {
        T *found = m_window ? m_window->findChild<T *>(name.toString()) : nullptr;
        if (!found)
            warnMissing(name);
        return found;
    }

    // The window becomes the program's focus window, as a click on its frame makes it.
    void activate() const;
    static void activate(QWidget *window);

    // The user closes the window with its close box.
    void closeBox() const;
    // The user turns to the tab page that holds the control.
    void showPageOf(QAnyStringView name) const { reach(name); }
    // A click (or a double click) with the left button in the middle of the control.
    void click(QAnyStringView name) const;
    void doubleClick(QAnyStringView name) const;
    // A key pressed on the control, which has the focus for it.
    void press(QAnyStringView name, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const;
    // Text typed into the edit, replacing what it held.
    void type(QAnyStringView name, const QString &text) const;
    // Text typed into the edit after what it holds.
    void typeMore(QAnyStringView name, const QString &text) const;
    // Text that an input method (as for Japanese) commits into the edit after what it holds.
    void compose(QAnyStringView name, const QString &text) const;
    // What the edit holds selected and erased.
    void erase(QAnyStringView name) const;
    // The user leaves the edit, which has the focus, with Tab.
    void leave(QAnyStringView name) const;
    // Typed, then left.
    void enter(QAnyStringView name, const QString &text) const
    {
        type(name, text);
        leave(name);
    }

    // What the user reads off a control: a button's or label's caption, an edit's text.
    QString text(QAnyStringView name) const;
    bool isChecked(QAnyStringView name) const;
    bool isEnabled(QAnyStringView name) const;

    // The message box named `name` that the window shows now, or nullptr.
    QMessageBox *shownBox(QAnyStringView name) const;
    // The box is shown with `text`; the user closes it.
    void expectBox(QAnyStringView name, const QString &text) const;

    // The open-file dialog ("OpenDialog1") that a load button opened: the user picks
    // `path`, or cancels when it is empty.
    void answerOpenDialog(const QString &path) const;
    // The user types `path` into its file name box and presses Return while the completion
    // list shows the file; the window manager then gives the focus back to the window.
    void completeInOpenDialog(const QString &path) const;

private:
    void warnMissing(QAnyStringView name) const;
    // The control, on the page in front.
    QWidget *reach(QAnyStringView name) const;

    QPointer<QWidget> m_window;
};

// One thing the user does, for tables of cases: a row holds its Steps, the test does them.
using Step = std::function<void(const DialogDriver &)>;
using Steps = QList<Step>;

void perform(const DialogDriver &driver, const Steps &steps);

namespace step {
Step click(QAnyStringView name);
Step doubleClick(QAnyStringView name);
Step press(QAnyStringView name, Qt::Key key);
Step type(QAnyStringView name, const QString &text);
Step typeMore(QAnyStringView name, const QString &text);
Step erase(QAnyStringView name);
Step enter(QAnyStringView name, const QString &text);
Step closeBox();
} // namespace step

} // namespace ravix::test

Q_DECLARE_METATYPE(ravix::test::Step)
Q_DECLARE_METATYPE(ravix::test::Steps)
