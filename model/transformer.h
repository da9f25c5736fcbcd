// A whole transformer definition: its information and its numbered versions, the deprecation
// record, and the legacy reader's result type.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <map>
#include <memory>
#include <vector>

#include "fields.h"
#include "optional.h"
#include "parameter.h"
#include "ports.h"
#include "upgradeproperties.h"

namespace ui::xform::def {

// opaqueFlags: two bytes carried from the file read to the file written, zero by default.
#define VELMORA_TRANSFORMER_INFO_FIELDS(FIELD, CARRIED) \
    FIELD(QString, name)                                \
    FIELD(QList<QString>, categories)                   \
    FIELD(QList<QString>, aliases)                      \
    FIELD(QList<QString>, comments)                     \
    FIELD(quint16, opaqueFlags)

// The transformer's identity; name is the package and the name joined by a point.
struct TransformerInfo
{
    VELMORA_RECORD(TransformerInfo, VELMORA_TRANSFORMER_INFO_FIELDS)
};

#define VELMORA_DEPRECATED_FIELDS(FIELD, CARRIED)  \
    FIELD(QList<QString>, textListA)               \
    FIELD(QList<QString>, textListB)               \
    FIELD(bexa::dll::optional<QString>, textA)     \
    FIELD(bexa::dll::optional<QString>, textB)     \
    FIELD(bexa::dll::optional<QString>, textC)     \
    FIELD(bexa::dll::optional<bool>, flagA)        \
    FIELD(bexa::dll::optional<QString>, textD)     \
    FIELD(bexa::dll::optional<bool>, flagB)        \
    FIELD(bexa::dll::optional<QString>, textE)     \
    FIELD(bexa::dll::optional<QString>, textF)

// The deprecation record of a version, carried unchanged.
struct Deprecated
{
    VELMORA_RECORD(Deprecated, VELMORA_DEPRECATED_FIELDS)
};

// featureHolding: 0 "None", 1 "Grouped", 2 "All". upgradeWarning is carried but not compared.
#define VELMORA_TRANSFORMER_VERSION_FIELDS(FIELD, CARRIED)                  \
    FIELD(qint32, version)                                                  \
    FIELD(QList<QString>, comments)                                         \
    FIELD(QList<QString>, changeLog)                                        \
    FIELD(QList<QString>, executionTemplate)                                \
    FIELD(ui::param::def::Form, form)                                       \
    CARRIED(bexa::dll::optional<QString>, upgradeWarning)                   \
    FIELD(bexa::dll::optional<QString>, auxText)                            \
    FIELD(bexa::dll::optional<int>, featureHolding)                         \
    FIELD(bexa::dll::optional<int>, auxIndex)                               \
    FIELD(std::vector<InputPort>, inputPorts)                               \
    FIELD(std::vector<OutputPort>, outputPorts)                             \
    FIELD(bexa::dll::optional<UpgradeProperties>, upgradeProperties)        \
    FIELD(bexa::dll::optional<Deprecated>, deprecated)

// One numbered version of a transformer.
struct TransformerVersion
{
    VELMORA_RECORD(TransformerVersion, VELMORA_TRANSFORMER_VERSION_FIELDS)

    TransformerVersion();
    TransformerVersion(const TransformerVersion& other);
    TransformerVersion(TransformerVersion&& other) noexcept;
    // Builds the copy first, then moves it in.
    TransformerVersion& operator=(const TransformerVersion& other);
    // A self-move leaves the version as it is.
    TransformerVersion& operator=(TransformerVersion&& other) noexcept;
    ~TransformerVersion();
};

#define VELMORA_TRANSFORMER_FIELDS(FIELD, CARRIED) \
    FIELD(TransformerInfo, info)                   \
    FIELD(QList<TransformerVersion>, versions)

// A whole definition. The editor keeps the versions sorted by number, highest first.
struct Transformer
{
    VELMORA_RECORD(Transformer, VELMORA_TRANSFORMER_FIELDS)
};

// One object of the legacy data; the legacy reader derives its own kinds from it.
class UnmigratedItem
{
public:
    virtual ~UnmigratedItem();
};

using TextListTable = QHash<QString, QList<QString>>;
using TextTable = QHash<QString, QString>;
using UnmigratedItems = std::vector<std::unique_ptr<UnmigratedItem>>;

#define VELMORA_UNMIGRATED_VERSION_DATA_FIELDS(FIELD, CARRIED) \
    FIELD(QList<QString>, textListA)                           \
    FIELD(QList<QString>, textListB)                           \
    FIELD(TextListTable, textListTableA)                       \
    FIELD(QList<QString>, textListC)                           \
    FIELD(QList<QString>, textListD)                           \
    FIELD(TextTable, textTableA)                               \
    FIELD(QList<QString>, textListE)                           \
    FIELD(QList<QString>, textListF)                           \
    FIELD(QString, textA)                                      \
    FIELD(QList<QString>, textListG)                           \
    FIELD(UnmigratedItems, items)                              \
    FIELD(TextTable, textTableB)

// Legacy data of one version that the legacy reader left unmigrated; only destroyed.
struct UnmigratedVersionData
{
    VELMORA_RECORD(UnmigratedVersionData, VELMORA_UNMIGRATED_VERSION_DATA_FIELDS)
};

#define VELMORA_RUX_TRANSFORMER_FIELDS(FIELD, CARRIED) \
    VELMORA_TRANSFORMER_FIELDS(FIELD, CARRIED)         \
    FIELD(UnmigratedVersions, unmigratedVersions)

// One transformer of a legacy file, with the data of the versions left unmigrated.
struct RUXTransformer : Transformer
{
    using UnmigratedVersions = std::map<int, UnmigratedVersionData>;
    UnmigratedVersions unmigratedVersions{};

    VELMORA_RECORD_METADATA(RUXTransformer, VELMORA_RUX_TRANSFORMER_FIELDS)
};

bool operator==(const TransformerInfo& a, const TransformerInfo& b);
bool operator==(const Deprecated& a, const Deprecated& b);
// Every field but upgradeWarning, in this order: version, executionTemplate, auxIndex,
// auxText, form, changeLog, featureHolding, inputPorts, outputPorts, upgradeProperties,
// deprecated, comments.
bool operator==(const TransformerVersion& a, const TransformerVersion& b);
bool operator==(const Transformer& a, const Transformer& b);

} // namespace ui::xform::def
