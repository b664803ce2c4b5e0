// Web servers for the PHP page tests, each started on a free port of the loopback address and
// stopped by the test: PHP's own server with several workers, and Apache with mod_php from its
// own configuration. Mail goes to a script of the test's, which keeps each message as a file.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForServer(url, child, log) {
  for (let attempt = 0; attempt < 200; attempt++) {
    if (child.exitCode !== null) throw new Error(`the server ended: ${log()}`);
    try {
      await fetch(url);
      return;
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
  throw new Error(`the server did not answer: ${log()}`);
}

// A script that PHP's mail() hands each message to, which keeps it as a file in `folder`.
export function mailCatcher(folder) {
  fs.mkdirSync(folder, { recursive: true });
  const script = path.join(folder, '..', 'sendmail.sh');
  fs.writeFileSync(script, `#!/bin/sh\ncat > "$(mktemp '${folder}/mail.XXXXXX')"\n`, { mode: 0o755 });
  return {
    script,
    messages: () => fs.readdirSync(folder).sort().map((name) => fs.readFileSync(path.join(folder, name), 'utf8')),
  };
}

// Starts a process in a group of its own, so that stopping it stops its workers too.
function startProcess(command, args, env) {
  const child = spawn(command, args, { env, detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  child.stdout.on('data', (data) => { log += data; });
  child.stderr.on('data', (data) => { log += data; });
  const stop = async () => {
    if (child.exitCode !== null) return;
    const ended = new Promise((resolve) => child.once('exit', resolve));
    try {
      process.kill(-child.pid, 'SIGTERM');
    } catch {
      return;
    }
    await ended;
  };
  return { child, log: () => log, stop };
}

// php -S on `root` with `workers` worker processes; `settings` are further -d values.
export async function startPhpServer({ root, workers = 2, sendmail, settings = {} }) {
  const port = await freePort();
  const args = ['-S', `127.0.0.1:${port}`, '-t', root, '-d', 'display_errors=0', '-d', 'log_errors=1'];
  if (sendmail) args.push('-d', `sendmail_path=${sendmail}`);
  for (const [name, value] of Object.entries(settings)) args.push('-d', `${name}=${value}`);
  const run = startProcess('php', args, { ...process.env, PHP_CLI_SERVER_WORKERS: String(workers) });
  const url = `http://127.0.0.1:${port}`;
  await waitForServer(url, run.child, run.log);
  return { url, log: run.log, stop: run.stop };
}

export function apacheAvailable() {
  return fs.existsSync('/usr/sbin/apache2') && fs.existsSync('/usr/lib/apache2/modules/libphp8.2.so');
}

// Apache in the foreground with a configuration of its own in `folder`, serving `root` with
// mod_php, .htaccess files honoured and PHP kept inside the web root (open_basedir), as on a
// host that allows nothing outside it.
export async function startApache({ folder, root, sendmail }) {
  const port = await freePort();
  const modules = '/usr/lib/apache2/modules';
  const asRoot = process.getuid?.() === 0;
  fs.mkdirSync(folder, { recursive: true });
  fs.chmodSync(folder, 0o777);
  const lines = [
    `ServerName 127.0.0.1`,
    `Listen 127.0.0.1:${port}`,
    `PidFile ${folder}/apache.pid`,
    `DefaultRuntimeDir ${folder}`,
    `ErrorLog ${folder}/error.log`,
    'LogLevel warn',
    `LoadModule mpm_prefork_module ${modules}/mod_mpm_prefork.so`,
    `LoadModule authz_core_module ${modules}/mod_authz_core.so`,
    `LoadModule dir_module ${modules}/mod_dir.so`,
    `LoadModule mime_module ${modules}/mod_mime.so`,
    `LoadModule php_module ${modules}/libphp8.2.so`,
    'StartServers 2',
    'MinSpareServers 2',
    'MaxSpareServers 4',
    'MaxRequestWorkers 8',
    'TypesConfig /etc/mime.types',
    `DocumentRoot "${root}"`,
    `<Directory "${root}">`,
    '  AllowOverride All',
    '  Require all granted',
    '</Directory>',
    '<FilesMatch "\\.php$">',
    '  SetHandler application/x-httpd-php',
    '</FilesMatch>',
    `php_admin_value open_basedir "${root}"`,
    'php_admin_flag display_errors off',
  ];
  if (sendmail) lines.push(`php_admin_value sendmail_path "${sendmail}"`);
  // Apache serves nobody as root: its workers run as the web server's own account.
  if (asRoot) lines.push('User www-data', 'Group www-data');
  const config = path.join(folder, 'apache2.conf');
  fs.writeFileSync(config, lines.join('\n') + '\n');
  execFileSync('/usr/sbin/apache2', ['-t', '-f', config], { stdio: 'pipe' });
  const run = startProcess('/usr/sbin/apache2', ['-f', config, '-DFOREGROUND'], process.env);
  const log = () => run.log() + (fs.existsSync(`${folder}/error.log`) ? fs.readFileSync(`${folder}/error.log`, 'utf8') : '');
  const url = `http://127.0.0.1:${port}`;
  await waitForServer(url, run.child, log);
  return { url, log, stop: run.stop };
}
