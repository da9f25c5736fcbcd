// Input and output ports of a transformer version.
//
// BasePort is abstract; InputPort and OutputPort are plain values held in std::vector, or on
// the heap behind BasePort pointers by the port list. Field visits (fields.h) of a port cover
// the BasePort fields first. Moves are noexcept and move the common fields too.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <vector>

#include "dynamicproperty.h"
#include "fields.h"
#include "optional.h"

namespace ui::xform::def {

// The text shown for a port without a display name, in camel case: words are separated by
// "_" and white space (both dropped) and by a capital that follows a small letter; each word
// starts with a capital and goes on in small letters; other characters are kept and start a
// new word. "my_port name" gives "MyPortName", "OUTPUT" gives "Output", "NewInput" stays
// "NewInput", "<REJECTED>" gives "<Rejected>". A name of separators only is returned as it is.
QString changeToCamelCase(const QString& name);

#define VELMORA_BASE_PORT_FIELDS(FIELD, CARRIED)                                        \
    FIELD(QString, name)                                                                \
    FIELD(bexa::dll::optional<QString>, displayName)                                    \
    FIELD(bexa::dll::optional<ui::param::def::DynamicProperty<bool>>, conditionalFlag) \
    FIELD(bexa::dll::optional<QString>, description)

class BasePort
{
public:
    VELMORA_BASE_PORT_FIELDS(VELMORA_FIELD_DECLARE, VELMORA_FIELD_DECLARE)

    virtual ~BasePort() = 0;

    // The execution template identifier: an input port's templateName, empty when unset;
    // always empty for an output port. The flag is not used.
    virtual QString getTemplateName(bool flag) const = 0;
    virtual bool isInput() const = 0;
    // The text the editor shows for the port: the display name when it is set and not empty,
    // otherwise changeToCamelCase(name).
    virtual QString getDisplayText() const = 0;

    // Assigns the four common fields only.
    BasePort& operator=(const BasePort& other) = default;
    BasePort& operator=(BasePort&& other) noexcept = default;

protected:
    BasePort() = default;
    BasePort(const BasePort& other) = default;
    BasePort(BasePort&& other) noexcept = default;

    QString displayTextOrCamelCaseName() const;
};

inline BasePort::~BasePort() {}

#define VELMORA_INPUT_PORT_FIELDS(FIELD, CARRIED) \
    VELMORA_BASE_PORT_FIELDS(FIELD, CARRIED)      \
    FIELD(bexa::dll::optional<QString>, templateName)

class InputPort : public BasePort
{
public:
    bexa::dll::optional<QString> templateName{};

    VELMORA_RECORD_METADATA(InputPort, VELMORA_INPUT_PORT_FIELDS)

    InputPort() = default;
    InputPort(const InputPort& other) = default;
    InputPort(InputPort&& other) noexcept = default;
    InputPort& operator=(const InputPort& other) = default;
    InputPort& operator=(InputPort&& other) noexcept = default;
    ~InputPort() override = default;

    QString getTemplateName(bool flag) const override;
    bool isInput() const override { return true; }
    QString getDisplayText() const override { return displayTextOrCamelCaseName(); }
};

#define VELMORA_PRESERVES_ATTRIBUTES_FIELDS(FIELD, CARRIED)                               \
    FIELD(bexa::dll::optional<QList<QString>>, inputs)                                    \
    FIELD(bexa::dll::optional<ui::param::def::DynamicProperty<bool>>, conditionalFlag)   \
    FIELD(bexa::dll::optional<QString>, prefix)                                           \
    FIELD(bexa::dll::optional<bool>, preserve)

#define VELMORA_ATTRIBUTE_FIELDS(FIELD, CARRIED)                                          \
    FIELD(ui::param::def::ParameterOrConstant<QString>, name)                             \
    FIELD(OutputPort::AttrType, type)                                                     \
    FIELD(bexa::dll::optional<int>, width)                                                \
    FIELD(bexa::dll::optional<int>, decimals)                                             \
    FIELD(bexa::dll::optional<ui::param::def::DynamicProperty<bool>>, conditionalFlag)

#define VELMORA_OUTPUT_PORT_FIELDS(FIELD, CARRIED)                              \
    VELMORA_BASE_PORT_FIELDS(FIELD, CARRIED)                                    \
    FIELD(std::vector<OutputPort::PreservesAttributes>, preservesAttributes)    \
    FIELD(std::vector<OutputPort::Attribute>, attributes)

class OutputPort : public BasePort
{
public:
    // The attribute type, a number of the definition library (3, 4, 5, 6 and 22 take a width).
    enum class AttrType : qint32 {};

    // Which incoming attributes the output keeps.
    struct PreservesAttributes
    {
        VELMORA_RECORD(PreservesAttributes, VELMORA_PRESERVES_ATTRIBUTES_FIELDS)
    };

    // An attribute the output adds. The name's alternative 1 is a constant text, alternative 0
    // names a parameter.
    struct Attribute
    {
        VELMORA_RECORD(Attribute, VELMORA_ATTRIBUTE_FIELDS)
    };

    std::vector<PreservesAttributes> preservesAttributes{};
    std::vector<Attribute> attributes{};

    VELMORA_RECORD_METADATA(OutputPort, VELMORA_OUTPUT_PORT_FIELDS)

    OutputPort() = default;
    OutputPort(const OutputPort& other) = default;
    OutputPort(OutputPort&& other) noexcept = default;
    OutputPort& operator=(const OutputPort& other) = default;
    OutputPort& operator=(OutputPort&& other) noexcept = default;
    ~OutputPort() override = default;

    QString getTemplateName(bool flag) const override;
    bool isInput() const override { return false; }
    QString getDisplayText() const override { return displayTextOrCamelCaseName(); }
};

// Input ports: name, displayName, conditionalFlag, templateName, description.
bool operator==(const InputPort& a, const InputPort& b);
// Output ports: the four common fields, then the preserve rules, then the attributes.
bool operator==(const OutputPort& a, const OutputPort& b);
bool operator==(const OutputPort::PreservesAttributes& a, const OutputPort::PreservesAttributes& b);
bool operator==(const OutputPort::Attribute& a, const OutputPort::Attribute& b);

} // namespace ui::xform::def
