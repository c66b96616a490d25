// A file system in memory behind the shell's fs operations; `failWrites` makes writes fail with
// that text, as the shell reports it.
export function fakeShell() {
  const files = new Map();
  const shell = {
    files,
    failWrites: null,
    calls: [],
    async invoke(command, args) {
      shell.calls.push(command);
      switch (command) {
        case 'fs.exists': return files.has(args.path);
        case 'fs.readTextFile':
          if (!files.has(args.path)) throw `Failed to read text file: ${args.path}: No such file or directory`;
          return files.get(args.path);
        case 'fs.writeTextFile':
          if (shell.failWrites) throw shell.failWrites;
          files.set(args.path, args.contents);
          return null;
        case 'fs.rename':
          if (!files.has(args.path)) throw `Failed to rename: ${args.path}: No such file or directory`;
          files.set(args.newPath, files.get(args.path));
          files.delete(args.path);
          return null;
        case 'fs.remove':
          files.delete(args.path);
          return null;
        case 'dialog.save': return shell.savePath ?? null;
        default: throw `unknown ${command}`;
      }
    },
  };
  return shell;
}
