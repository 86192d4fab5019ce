#pragma once

class Donnees;

// Gives the launcher the factory of every window the main menu and the summary start.
void EnregistrerFenetres(Donnees& donnees);
