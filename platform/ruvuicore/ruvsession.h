#pragma once

#include <QString>

namespace ruv::v1_1 {

// A session with the RUV engine, opened for one application.
class ISession
{
public:
    virtual ~ISession() = default;
    virtual QString applicationName() const = 0;
    // The folder the RUV installation lives in.
    virtual QString installationFolder() const = 0;
};

}  // namespace ruv::v1_1

namespace ui::core {

// Environment variable naming the RUV installation folder; when it is unset or
// empty the folder of the running program is used.
inline constexpr char kInstallationFolderVariable[] = "RUV_INSTALL_DIR";

// The RUV installation folder that sessions use (see kInstallationFolderVariable).
QString ruvInstallationFolder();

// Opens an engine session for `applicationName`. With `checkInstallation` the
// installation folder must be an existing, readable folder. On failure answers
// null and puts a reason the user can read (HTML) into `errorText`; on success
// `errorText` is left as it was. Release the session with destroyRUVSession.
ruv::v1_1::ISession* createAndInitializeRUVSession(const QString& applicationName,
                                                    bool checkInstallation, QString& errorText);

// Releases the session and sets the pointer to null; a null pointer is fine.
void destroyRUVSession(ruv::v1_1::ISession*& session);

}  // namespace ui::core
