#ifndef HIDREGISTRYROOT_H
#define HIDREGISTRYROOT_H

// Where the device registry looks: the folder that stands for "/", holding
// sys/bus/hid/devices and the dev folder of event nodes. Empty (the
// default) is the machine itself; tests point it at a tree of their own.
#include <string>

namespace hidreg {
void setRegistryRoot(const std::string &root);
}

#endif
