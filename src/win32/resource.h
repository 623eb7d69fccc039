// Resource identifiers of Quillo.exe.
#pragma once

#define kMainIcon 1
