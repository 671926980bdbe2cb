// A file's flush (fsync) on the page: it waits while the file system saves
// the folder (the page's storage, web_page.js) and fails with the reason the
// storage gave, as a disk's flush would: a full storage is ENOSPC, anything
// else EIO. (The emscripten library's own flush reports every failure as a
// success.)
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS', '$Asyncify'],
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
    return Asyncify.handleSleep(function (wakeUp) {
      var mount = stream.node.mount;
      if (!mount.type.syncfs) {
        wakeUp(0);
        return;
      }
      mount.type.syncfs(mount, false, function (err) {
        if (!err) wakeUp(0);
        else if (err.name === 'QuotaExceededError') wakeUp({{{ cDefine('ENOSPC') }}});
        else wakeUp({{{ cDefine('EIO') }}});
      });
    });
  }
});
