#pragma once

#include <QByteArray>
#include <QtGlobal>

#include "tests/support/temporary_folder.h"

// The user's settings in a private folder while the object lives, so that turning remote
// control on in a test reaches no other test (they share the build tree's settings).
class TPrivateSettings {
public:
    TPrivateSettings() : m_saved(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_folder.path()));
    }
    ~TPrivateSettings() { qputenv("XDG_CONFIG_HOME", m_saved); }
    TPrivateSettings(const TPrivateSettings&) = delete;
    TPrivateSettings& operator=(const TPrivateSettings&) = delete;

private:
    TemporaryFolder m_folder;
    QByteArray m_saved;
};
