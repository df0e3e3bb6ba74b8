/*
 * Finds controls by object name under one window and sends them the events a user would cause,
 * failing the running test when an action cannot reach its control. Most actions go through reach,
 * which fetches the control and turns its tab pages to the front; text for edits then passes
 * through focusedEdit before it is sent. Queries such as text and isChecked only look. perform
 * runs stored steps against a driver and stops at the first failure.
 */
#include "dialogdriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>

namespace ravix::test {

namespace {

// Every tab page on the way from the window to the control comes to the front, as the
// user would bring it.
void bringForward(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget()) {
        // A page sits in a stack inside the tab widget, so its direct parent is not the tab
        // widget. Each ancestor is therefore tried against the nearest tab widget above it, and
        // indexOf gives -1 for widgets that are not its pages. The outer loop goes on to the top,
        // so nested tab widgets are turned too.
        for (QWidget *up = w->parentWidget(); up; up = up->parentWidget()) {
            if (auto *tabs = qobject_cast<QTabWidget *>(up)) {
                if (const int index = tabs->indexOf(w); index >= 0)
                    tabs->setCurrentIndex(index);
                break;
            }
        }
    }
}

// qFail records the failure but does not leave the function, hence the nullptr that makes callers
// skip their input. A nullptr from reach ends here too, since qobject_cast passes it on.
QLineEdit *focusedEdit(QWidget *control)
{
    auto *edit = qobject_cast<QLineEdit *>(control);
    if (!edit) {
        QTest::qFail("not an edit", __FILE__, __LINE__);
        return nullptr;
    }
    edit->setFocus();
    // Focus arrives only once the window is active, so events are processed until it does or the
    // wait runs out.
    if (!QTest::qWaitFor([edit] { return edit->hasFocus(); })) {
        QTest::qFail(qPrintable(edit->objectName() + u" takes no focus"_qs), __FILE__, __LINE__);
        return nullptr;
    }
    return edit;
}

} // namespace

DialogDriver::DialogDriver(QWidget *window) : m_window(window)
{
    if (!window)
        QTest::qFail("no window to drive", __FILE__, __LINE__);
}

void DialogDriver::warnMissing(QAnyStringView name) const
{
    qWarning("no %s in %s", qPrintable(name.toString()),
             m_window ? qPrintable(m_window->objectName()) : "a window that is gone");
}

QWidget *DialogDriver::control(QAnyStringView name) const
{
    return find<QWidget>(name);
}

QWidget *DialogDriver::reach(QAnyStringView name) const
{
    QWidget *found = control(name);
    if (!found) {
        QTest::qFail(qPrintable(u"no control "_qs + name.toString()), __FILE__, __LINE__);
        return nullptr;
    }
    bringForward(found);
    return found;
}

void DialogDriver::activate() const
{
    activate(m_window);
}

void DialogDriver::activate(QWidget *window)
{
    QVERIFY(window);
    window->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), window->windowHandle());
}

void DialogDriver::closeBox() const
{
    QVERIFY(m_window);
    m_window->close();
}

void DialogDriver::click(QAnyStringView name) const
{
    if (QWidget *found = reach(name))
        QTest::mouseClick(found, Qt::LeftButton, {}, found->rect().center());
}

void DialogDriver::doubleClick(QAnyStringView name) const
{
    if (QWidget *found = reach(name))
        QTest::mouseDClick(found, Qt::LeftButton, {}, found->rect().center());
}

void DialogDriver::press(QAnyStringView name, Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    if (QWidget *found = reach(name)) {
        found->setFocus();
        QTest::keyClick(found, key, modifiers);
    }
}

void DialogDriver::type(QAnyStringView name, const QString &text) const
{
    erase(name);
    typeMore(name, text);
}

void DialogDriver::typeMore(QAnyStringView name, const QString &text) const
{
    if (QLineEdit *edit = focusedEdit(reach(name)))
        QTest::keyClicks(edit, text);
}

void DialogDriver::compose(QAnyStringView name, const QString &text) const
{
    // The text arrives as one commit event without key presses, so it takes the edit's input
    // method path, not the one typeMore uses.
    if (QLineEdit *edit = focusedEdit(reach(name))) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(edit, &event);
    }
}

void DialogDriver::erase(QAnyStringView name) const
{
    if (QLineEdit *edit = focusedEdit(reach(name))) {
        edit->selectAll();
        // Backspace on the selection counts as a user's edit and emits textEdited, which clear()
        // would not.
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
}

void DialogDriver::leave(QAnyStringView name) const
{
    // This calls control rather than reach because the edit must already have the focus, and
    // fetching it must not turn a page.
    QWidget *edit = control(name);
    QVERIFY(edit);
    QVERIFY2(edit->hasFocus(), qPrintable(edit->objectName() + u" is left without the focus"_qs));
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(!edit->hasFocus());
}

QString DialogDriver::text(QAnyStringView name) const
{
    QWidget *found = control(name);
    if (const auto *edit = qobject_cast<const QLineEdit *>(found))
        return edit->text();
    if (const auto *label = qobject_cast<const QLabel *>(found))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(found))
        return button->text();
    return QString();
}

bool DialogDriver::isChecked(QAnyStringView name) const
{
    const auto *button = find<QAbstractButton>(name);
    return button && button->isChecked();
}

bool DialogDriver::isEnabled(QAnyStringView name) const
{
    const QWidget *found = control(name);
    return found && found->isEnabled();
}

// Closed boxes can remain as children under the same name, so all of them are searched for a
// visible one. Finding none gives no warning, because expectBox polls this until the box comes and
// again until it goes.
QMessageBox *DialogDriver::shownBox(QAnyStringView name) const
{
    if (!m_window)
        return nullptr;
    for (QMessageBox *box : m_window->findChildren<QMessageBox *>(name.toString()))
        if (box->isVisible())
            return box;
    return nullptr;
}

void DialogDriver::expectBox(QAnyStringView name, const QString &text) const
{
    QMessageBox *box = nullptr;
    // The assignment is the condition: each retry looks again, and box keeps the one found last.
    QTRY_VERIFY((box = shownBox(name)));
    QCOMPARE(box->text(), text);
    box->close();
    QTRY_VERIFY(!shownBox(name));
}

void DialogDriver::answerOpenDialog(const QString &path) const
{
    auto *files = find<QFileDialog>("OpenDialog1");
    QVERIFY(files);
    QTRY_VERIFY(files->isVisible());
    if (path.isEmpty()) {
        files->reject();
    } else {
        files->selectFile(path);
        // QFileDialog makes accept protected while QDialog has it public; the call is virtual, so
        // the file dialog's own version still runs.
        static_cast<QDialog *>(files)->accept(); // what its Open button does
    }
    QTRY_VERIFY(!files->isVisible());
}

void DialogDriver::completeInOpenDialog(const QString &path) const
{
    auto *files = find<QFileDialog>("OpenDialog1");
    QVERIFY(files);
    QTRY_VERIFY(files->isVisible());
    auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    QVERIFY(name->completer());
    name->setFocus();
    QTRY_VERIFY(name->hasFocus());
    QTest::keyClicks(name, path);
    QWidget *list = name->completer()->popup();
    QTRY_VERIFY(list->isVisible());
    // The list holds the keyboard while it shows.
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!files->isVisible());
    QCOMPARE(files->selectedFiles(), QStringList{path});
    QVERIFY(!list->isVisible());
    activate();
}

void perform(const DialogDriver &driver, const Steps &steps)
{
    for (const Step &done : steps) {
        done(driver);
        // A failed QVERIFY inside a driver method returns from that method only, so the failure
        // must be looked up here to keep later steps from running.
        if (QTest::currentTestFailed())
            return;
    }
}

namespace step {

Step click(QAnyStringView name)
{
    // The view does not own its characters and the step runs later, so the lambda keeps a QString
    // copy of the name. The other named steps do the same.
    return [name = name.toString()](const DialogDriver &d) { d.click(name); };
}

Step doubleClick(QAnyStringView name)
{
    return [name = name.toString()](const DialogDriver &d) { d.doubleClick(name); };
}

Step press(QAnyStringView name, Qt::Key key)
{
    return [name = name.toString(), key](const DialogDriver &d) { d.press(name, key); };
}

Step type(QAnyStringView name, const QString &text)
{
    return [name = name.toString(), text](const DialogDriver &d) { d.type(name, text); };
}

Step typeMore(QAnyStringView name, const QString &text)
{
    return [name = name.toString(), text](const DialogDriver &d) { d.typeMore(name, text); };
}

Step erase(QAnyStringView name)
{
    return [name = name.toString()](const DialogDriver &d) { d.erase(name); };
}

Step enter(QAnyStringView name, const QString &text)
{
    return [name = name.toString(), text](const DialogDriver &d) { d.enter(name, text); };
}

Step closeBox()
{
    return [](const DialogDriver &d) { d.closeBox(); };
}

} // namespace step

} // namespace ravix::test
