#pragma once

// Pages of the RUV options dialog (OptionsDialog).

#include <QWidget>

class QListWidget;

// The category of a named connection of the RUV engine (a number the engine
// gives its connection kinds, for example 1 or 30).
using RUV_NamedConnectionType = int;

// "Paths": the folders the application uses, read-only: where its settings are
// kept, where it is installed and its temporary folder.
class FWSettingsPaths : public QWidget
{
    Q_OBJECT

public:
    explicit FWSettingsPaths(QWidget* parent = nullptr);

    QString settingsFolder() const;
    QString installationFolder() const;
};

// The named connections of one category, as the RUV settings keep them: the
// settings named "RUV Named Connections", group "Type <n>", one subgroup per
// connection whose name is the subgroup's name and whose optional "Description"
// value is shown beside it.
class QRUVNamedConnectionPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* kSettingsName = "RUV Named Connections";

    QRUVNamedConnectionPage(RUV_NamedConnectionType type, QWidget* parent = nullptr);

    RUV_NamedConnectionType connectionType() const { return m_type; }
    // The connection names of this category, sorted, as listed.
    QStringList connectionNames() const;
    // Re-reads the list from the settings.
    void reload();

    static QString settingsGroup(RUV_NamedConnectionType type);

private:
    RUV_NamedConnectionType m_type;
    QListWidget* m_list = nullptr;
};
