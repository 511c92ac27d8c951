// The file system as the programs see it: names, finding files whatever the
// case of their letters, time stamps, block and text files, and the lock that
// several game copies share. Each part has a header of its own.
#pragma once

#include "platform/files/blockio.h"
#include "platform/files/filefinding.h"
#include "platform/files/filenames.h"
#include "platform/files/filetimes.h"
#include "platform/files/folderlock.h"
#include "platform/files/textfiles.h"
