/*
 * Edits the program list through line edits whose change handlers write straight into the shared
 * pending list, so no separate gathering step is needed on OK. reload() goes the other way: it
 * copies the registered list into the pending one and then sets the edits, which runs the same
 * handlers. okClicked() makes the pending list the registered one, announces it and asks the saver
 * to store it; the saver's answer comes back through appListStored(), which decides whether the
 * dialog closes. An empty edit stands for kNone in the lists, and the handlers and reload()
 * translate between the two.
 */
#include "registrationdialog.h"

#include "activationwatch.h"
#include "onedialog.h"
#include "opendialog.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ravix {

namespace {

// Row n has its top at 32 + (n - 1) * 24, so row 1 is at 32 and row 10 at 248. The last row ends
// at 270 and leaves a gap above the buttons at 276; a larger step or another row needs the window
// and the buttons moved too.
constexpr int kRowTop = 32;
constexpr int kRowStep = 24;

// "１" .. "１０": the row number in full-width digits.
QString fullWidthNumber(int n)
{
    QString out = QString::number(n);
    // Shifts each digit in place by its distance from '0': for 10, '1' (0x31) becomes 0xFF11 and
    // '0' becomes 0xFF10.
    for (QChar &c : out)
        c = QChar(c.unicode() - u'0' + 0xFF10);
    return out;
}

QLabel *heading(const QString &text, const QRect &place, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    // QLabel draws its text in the palette's WindowText colour, so changing that role in a copy
    // and setting it back colours this label dark red and no other widget.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    label->setPalette(palette);
    return label;
}

} // namespace

RegistrationDialog::RegistrationDialog(SharedState &state, StoreSaver &saver, QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_state(state), m_saver(saver)
{
    setObjectName(QStringLiteral("TForm3"));
    // Closing deletes the dialog and, with it, its rows and connections, so no pointer to it may
    // be used after close() without a guard such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ポラベル - ｱﾌﾟﾘｹｰｼｮﾝ登録"));
    setFixedSize(536, 311);

    heading(QStringLiteral("アプリケーションのパス"), QRect(44, 6, 290, 20), "StaticText1", this);
    heading(QStringLiteral("メニュータイトル"), QRect(338, 6, 140, 20), "StaticText2", this);

    for (int n = 1; n <= kAppSlotCount; ++n) {
        Row &row = m_rows[size_t(n - 1)];
        const int top = kRowTop + (n - 1) * kRowStep;
        row.browse = new QPushButton(fullWidthNumber(n), this);
        // Button1 is the OK button, so the browse buttons are numbered one ahead of their rows:
        // row 1 has Button2 and row 10 has Button11.
        row.browse->setObjectName(QStringLiteral("Button%1").arg(n + 1));
        row.browse->setGeometry(8, top, 33, 21);
        row.path = new QLineEdit(this);
        row.path->setObjectName(QStringLiteral("APp%1").arg(n));
        row.path->setGeometry(44, top, 290, 21);
        row.title = new QLineEdit(this);
        row.title->setObjectName(QStringLiteral("APt%1").arg(n));
        row.title->setGeometry(338, top, 140, 21);
        row.remove = new QPushButton(QStringLiteral("削除"), this);
        row.remove->setObjectName(QStringLiteral("DEL%1").arg(n));
        row.remove->setGeometry(482, top, 46, 21);

        // The handlers capture n by value because the loop variable is gone by the time a signal
        // arrives.
        connect(row.browse, &QPushButton::clicked, this, [this, n] { browse(n); });
        connect(row.path, &QLineEdit::textChanged, this, [this, n] { pathEdited(n); });
        connect(row.title, &QLineEdit::textChanged, this, [this, n] { titleEdited(n); });
        connect(row.remove, &QPushButton::clicked, this, [this, n] { clearRow(n); });
    }

    auto *ok = new QPushButton(QStringLiteral("Ｏ   Ｋ"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setGeometry(120, 276, 100, 27);
    connect(ok, &QPushButton::clicked, this, &RegistrationDialog::okClicked);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("Button22"));
    cancel->setGeometry(316, 276, 100, 27);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    cancelOnEscape(cancel);

    // Programs here carry no extension: the classic filter comes first, then every file.
    m_fileDialog =
        makeOpenDialog(this, QFileDialog::ExistingFile,
                       {QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝ (*.EXE)"), QStringLiteral("すべてのファイル (*)")});

    // The constructor leaves the edits empty and does not call reload() itself; the rows are
    // filled when the watch reports an activation.
    connect(new ActivationWatch(this), &ActivationWatch::activated, this, &RegistrationDialog::reload);
    connect(&m_saver, &StoreSaver::appListStored, this, &RegistrationDialog::appListStored);
    // Comes after setFixedSize(), since the centring works from the dialog's current size.
    centreOnScreen(this);
}

void RegistrationDialog::reload()
{
    for (int n = 1; n <= kAppSlotCount; ++n) {
        const AppEntry &stored = m_state.apps[size_t(n - 1)];
        // Copied first because an edit that already shows the right text emits no signal, and its
        // handler would then not bring the pending entry up to date.
        pending(n) = stored;
        // Each assignment that changes an edit runs that edit's handler at once.
        const Row &row = m_rows[size_t(n - 1)];
        // The path must be set before the title: emptying a path also empties the title, so the
        // other order would wipe a title stored without a path.
        row.path->setText(stored.path == kNone ? QString() : stored.path);
        row.title->setText(stored.title == kNone ? QString() : stored.title);
    }
}

void RegistrationDialog::pathEdited(int n)
{
    const Row &row = m_rows[size_t(n - 1)];
    if (row.path->text().isEmpty()) {
        // A row whose path is emptied loses its title as well. The pending title is also set
        // directly, because a title edit that is empty already runs no handler.
        row.title->setText(QString());
        pending(n).path = kNone;
        pending(n).title = kNone;
        return;
    }
    pending(n).path = row.path->text();
}

void RegistrationDialog::titleEdited(int n)
{
    const QString text = m_rows[size_t(n - 1)].title->text();
    pending(n).title = text.isEmpty() ? kNone : text;
}

void RegistrationDialog::clearRow(int n)
{
    const Row &row = m_rows[size_t(n - 1)];
    row.title->setText(QString());
    row.path->setText(QString());
    // Written directly as well, for the case where both edits were empty and neither handler ran.
    pending(n).path = kNone;
    pending(n).title = kNone;
}

void RegistrationDialog::browse(int n)
{
    if (m_fileDialog->exec() != QDialog::Accepted)
        return;
    const QStringList picked = m_fileDialog->selectedFiles();
    if (picked.isEmpty())
        return;
    const Row &row = m_rows[size_t(n - 1)];
    // Runs pathEdited() when the text differs; the title is left as it was, so the user types or
    // keeps it.
    row.path->setText(picked.first());
    pending(n).path = row.path->text();
}

void RegistrationDialog::okClicked()
{
    // The registered list changes before the signal, so whoever handles appListChanged() reads the
    // new one, whether or not storing it succeeds later.
    m_state.apps = m_state.pendingApps;
    Q_EMIT appListChanged();
    // The wait begins before the save is requested, so that a result arriving during the call
    // would already find it begun.
    m_ownSave.begin();
    m_saver.saveAppList();
}

void RegistrationDialog::appListStored(const StoreResult &result, bool liveChanged)
{
    // The stored list holds what another program registered meanwhile: the rows show it.
    if (liveChanged)
        reload();
    // After a failure the dialog stays open (the list and the menu are updated already) so
    // that the user can try again or leave with Cancel.
    if (m_ownSave.ended(this, m_saver, result))
        close();
}

} // namespace ravix
