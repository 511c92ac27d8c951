// The file system as the programs see it: names, finding files whatever the
// case of their letters, time stamps, block and text files, and the lock that
// several game copies share. Each part has a header of its own.
#pragma once

#include "platform/blockio.h"
#include "platform/filefinding.h"
#include "platform/filenames.h"
#include "platform/filetimes.h"
#include "platform/folderlock.h"
#include "platform/textfiles.h"
