#pragma once

// The contract between the program and libqvctl.so, which it loads by name.
