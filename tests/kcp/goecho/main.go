// goecho — a KCP echo peer built on an independent KCP implementation, so
// that the tests can check our link against it.
//
//	goecho LIFETIME_SECONDS
//
// Listens on an ephemeral UDP port of 127.0.0.1, prints "listening PORT",
// echoes every byte each session sends, and exits after LIFETIME_SECONDS.
package main

import (
	"fmt"
	"net"
	"os"
	"strconv"
	"time"

	kcp "github.com/xtaci/kcp-go"
)

func serve(s *kcp.UDPSession) {
	defer s.Close()
	s.SetNoDelay(0, 30, 2, 1)
	s.SetWindowSize(32, 32)
	s.SetMtu(1400)
	s.SetStreamMode(false)
	buf := make([]byte, 65536)
	for {
		n, err := s.Read(buf)
		if err != nil {
			return
		}
		if _, err := s.Write(buf[:n]); err != nil {
			return
		}
	}
}

func main() {
	lifetime, err := strconv.Atoi(os.Args[1])
	if err != nil {
		fmt.Fprintln(os.Stderr, "goecho: lifetime in seconds expected")
		os.Exit(2)
	}
	listener, err := kcp.ListenWithOptions("127.0.0.1:0", nil, 0, 0)
	if err != nil {
		fmt.Fprintln(os.Stderr, "goecho:", err)
		os.Exit(1)
	}
	fmt.Printf("listening %d\n", listener.Addr().(*net.UDPAddr).Port)
	go func() {
		time.Sleep(time.Duration(lifetime) * time.Second)
		os.Exit(0)
	}()
	for {
		s, err := listener.AcceptKCP()
		if err != nil {
			return
		}
		go serve(s)
	}
}
