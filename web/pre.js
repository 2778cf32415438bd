// Runs before the game starts: the player data folder /data lives in IndexedDB. It is read back
// before main() (a run dependency holds the start), and written back whenever the game asks
// (after it saved, or when the page is hidden); a write asked for during another runs after it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('gridlot-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('gridlot: the stored player data could not be read: ' + error);
    removeRunDependency('gridlot-data');
  });
});

(function () {
  let writing = false, again = false;
  Module.gridlot = Module.gridlot || {};
  Module.gridlot.writesDone = 0;
  Module.gridlotWriteBack = function () {
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) console.warn('gridlot: the player data could not be stored: ' + error);
      else Module.gridlot.writesDone++;
      if (again) { again = false; Module.gridlotWriteBack(); }
    });
  };
  Module.gridlot.writing = function () { return writing || again; };
})();
