// Port names that meet.
#pragma once

#include <QStringList>

#include <string>

// Two of `ports` that name one device (the same device file once links are followed, as a
// by-id name and its node): a message naming both, or empty. Opened twice, the device would get
// two logins and two commands at a time.
std::string SamePortTwice(const QStringList& ports);
