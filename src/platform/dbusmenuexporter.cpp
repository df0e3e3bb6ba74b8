/*
 * Answers a tray host's D-Bus calls with the contents of a QMenu and triggers the item the host
 * reports as clicked. An action gets its id when a layout first reaches it, and the other calls
 * find it by that id, so a host has to read a layout before it can ask about an item or click it.
 * In the other direction, an event filter on the menu and its submenus leads action changes to
 * changed(), whose timer sends LayoutUpdated with a new revision.
 */
#include "dbusmenuexporter.h"

#include <QAction>
#include <QActionEvent>
#include <QDBusMetaType>
#include <QEvent>
#include <QMenu>
#include <QTimer>

namespace ravix {

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuLayoutItem &item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    // The element type is given by hand so that an item without children still writes an array of
    // variants. A D-Bus signature cannot contain itself, which is why the children are wrapped.
    argument.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const DBusMenuLayoutItem &child : item.children)
        argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuLayoutItem &item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    item.children.clear();
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        item.children << qdbus_cast<DBusMenuLayoutItem>(child.variant());
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

void registerDBusMenuTypes()
{
    qDBusRegisterMetaType<DBusMenuLayoutItem>();
    qDBusRegisterMetaType<DBusMenuItem>();
    qDBusRegisterMetaType<DBusMenuItemList>();
    qDBusRegisterMetaType<DBusMenuItemKeys>();
    qDBusRegisterMetaType<DBusMenuItemKeysList>();
    qDBusRegisterMetaType<DBusMenuEvent>();
    qDBusRegisterMetaType<DBusMenuEventList>();
}

QString dbusMenuLabel(const QString &text)
{
    QString label;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // "&&" stands for a plain "&", and a last "&" with nothing after it is kept: "R&&D E&xit
        // a_b" becomes "R&D E_xit a__b".
        if (c == u'&' && i + 1 < text.size()) {
            ++i;
            if (text.at(i) != u'&')
                label += u'_';
            label += text.at(i);
        } else if (c == u'_') {
            label += QStringLiteral("__");
        } else {
            label += c;
        }
    }
    return label;
}

namespace {

// Whether the menu shows the item: a menu whose separators collapse hides a separator
// before its first shown item, after its last, and after another one.
bool shownIn(const QMenu *menu, const QAction *action)
{
    if (!action->isVisible())
        return false;
    if (!action->isSeparator() || !menu->separatorsCollapsible())
        return true;
    const QList<QAction *> actions = menu->actions();
    const qsizetype at = actions.indexOf(action);
    bool itemBefore = false;
    // With Open, two separators and Quit, the first separator finds Open here and is shown because
    // Quit is found ahead; the second meets the first and is hidden.
    for (qsizetype i = at - 1; i >= 0; --i) {
        if (!actions.at(i)->isVisible())
            continue;
        if (actions.at(i)->isSeparator())
            return false; // the one before stands for both
        itemBefore = true;
        break;
    }
    if (!itemBefore)
        return false;
    for (qsizetype i = at + 1; i < actions.size(); ++i) {
        if (actions.at(i)->isVisible() && !actions.at(i)->isSeparator())
            return true;
    }
    return false;
}

} // namespace

DBusMenuExporter::DBusMenuExporter(QObject *object, QMenu *menu) : QDBusAbstractAdaptor(object)
{
    registerDBusMenuTypes();
    // Changes come in bursts (a commit shows and hides several items): the host is told
    // once, when the burst is over.
    m_tell = new QTimer(this);
    m_tell->setSingleShot(true);
    m_tell->setInterval(0);
    // The revision goes up before the signal, so a GetLayout made in answer returns at least the
    // number the signal carried. Parent 0 marks the whole menu as changed.
    connect(m_tell, &QTimer::timeout, this, [this] { Q_EMIT LayoutUpdated(++m_revision, 0); });
    setMenu(menu);
}

void DBusMenuExporter::setMenu(QMenu *menu)
{
    if (m_menu == menu)
        return;
    if (m_menu)
        m_menu->removeEventFilter(this);
    m_menu = menu;
    if (m_menu)
        watch(m_menu);
    changed();
}

void DBusMenuExporter::watch(QMenu *menu)
{
    // Installing again only moves the filter to the front.
    menu->installEventFilter(this);
    for (QAction *action : menu->actions())
        if (QMenu *sub = action->menu())
            watch(sub);
}

bool DBusMenuExporter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ActionAdded:
        if (QMenu *sub = static_cast<QActionEvent *>(event)->action()->menu())
            watch(sub);
        changed();
        break;
    // A removed action keeps its id until it is destroyed, so one that is put back is known to the
    // host by the same number.
    case QEvent::ActionRemoved:
    case QEvent::ActionChanged:
        changed();
        break;
    default:
        break;
    }
    return QDBusAbstractAdaptor::eventFilter(watched, event);
}

void DBusMenuExporter::changed()
{
    m_tell->start();
}

int DBusMenuExporter::idOf(QAction *action)
{
    if (const auto known = m_ids.constFind(action); known != m_ids.constEnd())
        return *known;
    // Counting starts at 1, which leaves 0 to the menu itself, and the number of a destroyed
    // action is not given out again: a late click from the host cannot land on another item.
    const int id = ++m_lastId;
    m_ids.insert(action, id);
    m_actions.insert(id, action);
    // The pointer serves only as a key here, as the action is already being destroyed. The entries
    // have to go, since a new action may get the same address and would inherit the old id.
    connect(action, &QObject::destroyed, this, [this, action, id] {
        m_ids.remove(action);
        m_actions.remove(id);
        m_containers.remove(action);
    });
    return id;
}

QAction *DBusMenuExporter::actionOf(int id) const
{
    return m_actions.value(id);
}

QMenu *DBusMenuExporter::menuOf(int id) const
{
    if (id == 0)
        return m_menu;
    const QAction *action = actionOf(id);
    return action ? action->menu() : nullptr;
}

QVariantMap DBusMenuExporter::propertiesOf(QAction *action, const QStringList &names) const
{
    QVariantMap properties;
    // Whether a separator shows depends on its neighbours, so the menu is needed; an item with no
    // recorded menu goes by its own visibility.
    const QMenu *menu = m_containers.value(action);
    const bool shown = menu ? shownIn(menu, action) : action->isVisible();
    if (action->isSeparator()) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
    } else {
        properties.insert(QStringLiteral("label"), dbusMenuLabel(action->text()));
        properties.insert(QStringLiteral("enabled"), action->isEnabled());
        if (action->menu())
            properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
        if (action->isCheckable()) {
            properties.insert(QStringLiteral("toggle-type"),
                              action->actionGroup() ? QStringLiteral("radio") : QStringLiteral("checkmark"));
            properties.insert(QStringLiteral("toggle-state"), action->isChecked() ? 1 : 0);
        }
    }
    properties.insert(QStringLiteral("visible"), shown);
    // No names means all properties; otherwise a name the item lacks, such as "toggle-state" on a
    // plain command, is left out.
    if (names.isEmpty())
        return properties;
    QVariantMap asked;
    for (const QString &name : names)
        if (properties.contains(name))
            asked.insert(name, properties.value(name));
    return asked;
}

DBusMenuLayoutItem DBusMenuExporter::layoutOf(int id, QMenu *menu, int depth, const QStringList &names)
{
    DBusMenuLayoutItem item;
    item.id = id;
    if (id != 0) {
        if (QAction *action = actionOf(id))
            item.properties = propertiesOf(action, names);
    } else {
        item.properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    }
    // Depth 1 gives the item and its direct children, which get depth 0 and stop here; a negative
    // depth is passed down unchanged and reaches the bottom.
    if (!menu || depth == 0)
        return item;
    for (QAction *action : menu->actions()) {
        // Recorded before the child is laid out, because propertiesOf() looks the menu up.
        // Likewise idOf() runs before the nested call, so that actionOf() finds the child inside
        // it.
        m_containers.insert(action, menu);
        item.children << layoutOf(idOf(action), action->menu(), depth < 0 ? depth : depth - 1, names);
    }
    return item;
}

uint DBusMenuExporter::GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames,
                                 DBusMenuLayoutItem &layout)
{
    layout = layoutOf(parentId, menuOf(parentId), recursionDepth, propertyNames);
    return m_revision;
}

QList<DBusMenuItem> DBusMenuExporter::GetGroupProperties(const QList<int> &ids,
                                                         const QStringList &propertyNames)
{
    DBusMenuItemList items;
    for (const int id : ids) {
        if (QAction *action = actionOf(id))
            items << DBusMenuItem{id, propertiesOf(action, propertyNames)};
        else if (id == 0)
            items << DBusMenuItem{0, {{QStringLiteral("children-display"), QStringLiteral("submenu")}}};
    }
    return items;
}

QDBusVariant DBusMenuExporter::GetProperty(int id, const QString &name)
{
    QAction *action = actionOf(id);
    return QDBusVariant(action ? propertiesOf(action, {name}).value(name) : QVariant());
}

void DBusMenuExporter::Event(int id, const QString &eventId, const QDBusVariant &, uint)
{
    if (eventId != u"clicked")
        return;
    QAction *action = actionOf(id);
    // The host may act on a layout older than the last change, so the item's state is checked
    // afresh.
    if (!action || action->menu() || action->isSeparator() || !action->isEnabled() || !action->isVisible())
        return;
    // After the answer to the host: the command may open a dialog or end the clock.
    QMetaObject::invokeMethod(
        action,
        [guarded = QPointer<QAction>(action)] {
            if (guarded)
                guarded->trigger();
        },
        Qt::QueuedConnection);
}

QList<int> DBusMenuExporter::EventGroup(const QList<DBusMenuEvent> &events)
{
    QList<int> unknown;
    for (const DBusMenuEvent &event : events) {
        // Only an id without an action is reported back; an event that Event() passes over, such
        // as a click on a disabled item, is not.
        if (actionOf(event.id))
            Event(event.id, event.eventId, event.data, event.timestamp);
        else
            unknown << event.id;
    }
    return unknown;
}

bool DBusMenuExporter::AboutToShow(int)
{
    // The items are always up to date.
    return false;
}

QList<int> DBusMenuExporter::AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors)
{
    idErrors.clear();
    // The menu itself, id 0, has no action but is no error.
    for (const int id : ids)
        if (id != 0 && !actionOf(id))
            idErrors << id;
    return {};
}

} // namespace ravix
