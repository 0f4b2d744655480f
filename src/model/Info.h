#pragma once

#include "model/Records.h"

#include <QObject>
#include <functional>

// The one store of the program. Every write notifies, whether or not the value changed.
class Info : public QObject
{
    Q_OBJECT
public:
    enum class Property {
        Groups,
        Settings,
        EditGroup,
        EditButton,
        EditNew,
        HintGroup,
        HintButton,
        HintActive,
        SizeGroup,
        DisableMain,
        ArrangeGroup,
    };
    Q_ENUM(Property)

    explicit Info(QObject* parent = nullptr);

    const QList<GroupData>& groups() const { return m_groups; }
    // Replaces every group (a load, a restore, an import of a Windows data file).
    void setGroups(const QList<GroupData>& groups);
    // How a change in place relates to windows that hold a group or button index.
    enum class GroupsChange {
        Content, // fields change; every group and button keeps its index
        Reshape, // groups or buttons are added, removed or reordered
    };
    // Changes the groups in place; one write of the whole property.
    void updateGroups(const std::function<void(QList<GroupData>&)>& change,
                      GroupsChange kind = GroupsChange::Content);
    // Goes up on every replacement of the groups and every Reshape change. A window that
    // edits a group or button remembers it when it opens and, when it differs at use, writes
    // nothing and reverts nothing: its indexes may point at something else now.
    quint64 groupsGeneration() const { return m_groupsGeneration; }

    const SettingsData& settings() const { return m_settings; }
    void setSettings(const SettingsData& settings);
    void updateSettings(const std::function<void(SettingsData&)>& change);

    int editGroup() const { return m_editGroup; }
    void setEditGroup(int v);
    int editButton() const { return m_editButton; }
    void setEditButton(int v);
    bool editNew() const { return m_editNew; }
    void setEditNew(bool v);
    int hintGroup() const { return m_hintGroup; }
    void setHintGroup(int v);
    int hintButton() const { return m_hintButton; }
    void setHintButton(int v);
    bool hintActive() const { return m_hintActive; }
    void setHintActive(bool v);
    int sizeGroup() const { return m_sizeGroup; }
    void setSizeGroup(int v);
    bool disableMain() const { return m_disableMain; }
    void setDisableMain(bool v);
    int arrangeGroup() const { return m_arrangeGroup; }
    void setArrangeGroup(int v);

    // True when groups or settings were written since they were last saved to, or loaded from,
    // the data file itself. Start-up asks it at quit and saves when it is set.
    bool isDirty() const { return m_dirty; }
    // How many saves failed so far (the quit tries a failing save only once).
    quint64 failedSaves() const { return m_failedSaves; }

    // Operations. None lets an error escape: each reports its own failures and returns whether
    // it succeeded.
    // Replaces all groups with those of a Windows data file and saves the data file.
    bool importWindowsDataFile(const QString& path);
    // The data file's path; creates its folder (0700). Empty when no folder can be had.
    QString dataFileURL();
    // Replaces settings and groups with the file's, or leaves both as they were. A missing data
    // file (first run) gives the example data, the user manual and a save; a data file that
    // exists but cannot be read is kept aside under a new name, and the user is told where. A
    // data file without a group keeps its settings and gets the example group; a chosen file
    // without one is refused.
    bool loadData(const QString& path);
    // Appends the group of a group file.
    bool importGroup(const QString& path);
    // Writes settings and all groups; clears windowMoved and groupChanged on success.
    bool saveData(const QString& path);
    // saveData to the data file's own location.
    bool saveDataFile() { return saveData(dataFileURL()); }
    // Writes one group to a group file; never onto the data file.
    bool exportGroup(int group, const QString& path);
    void updateWatchLists();

signals:
    // A save is about to write the store: a window that holds a change of its own not yet in
    // the store (the main window's place after a move) puts it there now.
    void aboutToSave();
    void aboutToChange(Info::Property property);
    void changed(Info::Property property);
    // The trigger lists were rebuilt; `hasEntries` when they hold at least one trigger.
    void watchListsRebuilt(bool hasEntries);

private:
    template <typename T> void write(T& field, const T& value, Property property);
    QString dataFilePath() const;
    // Whether the path names the data file, also through a link or another spelling.
    bool isDataFile(const QString& path) const;
    void createExampleData();
    void keepUnreadableDataFile(const QString& path);
    bool loadWithoutGroups(const QString& path, const SettingsData& settings);

    QList<GroupData> m_groups;
    SettingsData m_settings;
    int m_editGroup = 0;
    int m_editButton = 0;
    bool m_editNew = false;
    int m_hintGroup = 0;
    int m_hintButton = 0;
    bool m_hintActive = false;
    int m_sizeGroup = 0;
    bool m_disableMain = false;
    int m_arrangeGroup = 0;
    bool m_dirty = false;
    quint64 m_groupsGeneration = 0;
    quint64 m_failedSaves = 0;
    // A data file that could not be read nor moved aside: no save may replace it.
    QString m_protectedPath;
};

// The process-wide store, created once by start-up before any window exists.
extern Info* sharedInfo;
