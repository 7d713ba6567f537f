#!/usr/bin/env bash
# The update tests' HTTPS server: test_server.sh start|stop STATE_DIR
# start makes a test CA and certificates for localhost with openssl, then runs
# https_server.py (bounded by timeout) until stop ends it.
set -euo pipefail
action=$1
mkdir -p "$2"
dir=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

stop() {
  if [ -f "$dir/server.pid" ]; then
    kill "$(cat "$dir/server.pid")" 2>/dev/null || true
    rm -f "$dir/server.pid"
  fi
}

case "$action" in
  start)
    stop
    rm -rf "$dir"
    mkdir -p "$dir"
    cd "$dir"
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Nimbril Test CA" \
      -keyout ca.key -out ca.pem -addext "basicConstraints=critical,CA:TRUE" \
      -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
    openssl x509 -in ca.pem -outform der -out ca.der
    printf 'subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' > server.ext
    openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" -keyout server.key -out server.csr 2>/dev/null
    openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
      -extfile server.ext -out server.pem 2>/dev/null
    # Signed by nobody the tests trust.
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=localhost" \
      -addext "subjectAltName=DNS:localhost" -keyout untrusted.key -out untrusted.pem 2>/dev/null
    setsid timeout 1800 python3 "$here/https_server.py" "$dir" >server.log 2>&1 </dev/null &
    echo $! > server.pid
    # A loaded machine may take a while to start python.
    for _ in $(seq 1 300); do
      [ -s ports.txt ] && exit 0
      sleep 0.1
    done
    echo "test_server: the server did not start" >&2
    cat server.log >&2
    exit 1
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: test_server.sh start|stop STATE_DIR" >&2
    exit 2
    ;;
esac
