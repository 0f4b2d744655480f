/*
 * Applies writes to the store and announces them in pairs: aboutToChange goes out while the old
 * value stands, changed once the new one is in. The setters hand whole values to write(), while
 * updateGroups and updateSettings run a callback on the stored value between the same two signals.
 * Writes to groups or settings also mark the store dirty.
 */
#include "model/Info.h"

Info* sharedInfo = nullptr;

Info::Info(QObject* parent) : QObject(parent) {}

template <typename T> void Info::write(T& field, const T& value, Property property)
{
    emit aboutToChange(property);
    field = value;
    // Set before changed() goes out, so a slot that saves at once leaves the flag clear.
    if (property == Property::Groups || property == Property::Settings)
        m_dirty = true;
    emit changed(property);
}

void Info::setGroups(const QList<GroupData>& groups)
{
    // Raised before both signals, so a slot of either one already sees that its indexes are stale.
    ++m_groupsGeneration;
    write(m_groups, groups, Property::Groups);
}

void Info::updateGroups(const std::function<void(QList<GroupData>&)>& change, GroupsChange kind)
{
    emit aboutToChange(Property::Groups);
    // Slots of aboutToChange still see the old number here; slots of changed see the new one.
    if (kind == GroupsChange::Reshape)
        ++m_groupsGeneration;
    change(m_groups);
    m_dirty = true;
    emit changed(Property::Groups);
}

void Info::setSettings(const SettingsData& settings)
{
    write(m_settings, settings, Property::Settings);
}

void Info::updateSettings(const std::function<void(SettingsData&)>& change)
{
    emit aboutToChange(Property::Settings);
    change(m_settings);
    m_dirty = true;
    emit changed(Property::Settings);
}

void Info::setEditGroup(int v)
{
    write(m_editGroup, v, Property::EditGroup);
}
void Info::setEditButton(int v)
{
    write(m_editButton, v, Property::EditButton);
}
void Info::setEditNew(bool v)
{
    write(m_editNew, v, Property::EditNew);
}
void Info::setHintGroup(int v)
{
    write(m_hintGroup, v, Property::HintGroup);
}
void Info::setHintButton(int v)
{
    write(m_hintButton, v, Property::HintButton);
}
void Info::setHintActive(bool v)
{
    write(m_hintActive, v, Property::HintActive);
}
void Info::setSizeGroup(int v)
{
    write(m_sizeGroup, v, Property::SizeGroup);
}
void Info::setArrangeGroup(int v)
{
    write(m_arrangeGroup, v, Property::ArrangeGroup);
}

void Info::setDisableMain(bool v)
{
    write(m_disableMain, v, Property::DisableMain);
}
