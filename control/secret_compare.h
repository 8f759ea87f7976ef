#pragma once

#include <QByteArray>

// SameSecret()
// Whether `given` equals `secret`, in a time that depends only on their lengths: a client that
// times its refusals learns nothing about how much of a guess was right. An empty secret
// matches nothing.
bool SameSecret(const QByteArray& given, const QByteArray& secret);
