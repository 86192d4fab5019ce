#pragma once

struct Chemins;

// Whether Kad rebuilds the keys at start-up after a session that did not close its files. Files
// can be left with keys out of step with their records; a database server recovers its own
// indexes, and its stop flag is shared by every station, so that one station still at work
// would look to the next one starting like a session cut short.
bool ReconstruireClesApresArret(const Chemins& chemins);
