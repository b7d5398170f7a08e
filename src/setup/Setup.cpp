// The installer's work.
