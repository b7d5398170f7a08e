// The base of the windows that show entries.
