#pragma once

class Donnees;
struct OptionsImpression;

// Gives the launcher the factory of every window the main menu and the summary start.
void EnregistrerFenetres(Donnees& donnees);
// The print menu of main-menu button 3, handed the options the frame keeps for the whole run.
void EnregistrerImpression(Donnees& donnees, OptionsImpression& options);
